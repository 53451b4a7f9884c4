// Per-record costs of the birthday scan: decoding a record, examining it, and
// the whole scan loop over a user file (read in blocks, progress line on the
// cell screen, birthday table and listing report), without a process start
// or any posting.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "birthdays/scan.h"
#include "birthdays/user_file.h"
#include "files/file.h"
#include "platform/controls.h"
#include "run/candela.h"

namespace {

namespace fs = std::filesystem;

void PinDay() {
  platform::ResetForTest();
  platform::TheControls().fixedNow = platform::DateTime{1996, 3, 15, 12, 0, 0, 5};
}

// Record n of a file in which every hundredth user has a birthday on 15 March
// and called ten days ago.
std::string UserRecordBytes(int n) {
  candela::UserRecord record;
  record.name = "USER NUMBER " + std::to_string(n);
  record.activityDate = n % 100 == 0 ? "19960305" : "19950101";
  record.city = "Sydney, NSW 2000";
  record.accessLevel = n % 3 == 0 ? "10" : "20";
  record.birthDate = n % 100 == 0 ? "19700315" : "19700722";
  return candela::EncodeUserRecord(record);
}

// A host and a program directory under the temporary directory, removed at the end.
struct Board {
  fs::path root;
  std::string hostDir, programDir;
  explicit Board(int records) {
    std::string pattern = (fs::temp_directory_path() / "candela-bench-XXXXXX").string();
    root = ::mkdtemp(pattern.data());
    fs::create_directories(root / "gt");
    fs::create_directories(root / "candela");
    hostDir = (root / "gt").string();
    programDir = (root / "candela").string();
    files::File file = files::OpenFile(hostDir + "\\_user.ctl", files::OpenMode::kCreate);
    std::string bytes;
    for (int n = 1; n <= records; ++n) bytes += UserRecordBytes(n);
    files::WriteAt(file, 0, bytes);
    files::CloseFile(file);
  }
  ~Board() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
};

void BM_DecodeUserRecord(benchmark::State& state) {
  const std::string bytes = UserRecordBytes(7);
  candela::UserRecord record;
  for (auto _ : state) {
    candela::DecodeUserRecord(bytes.data(), record);
    benchmark::DoNotOptimize(record.birthDate.data());
  }
}
BENCHMARK(BM_DecodeUserRecord);

// Arg 0: a record without a birthday today (the common case); 1: a greeted one.
void BM_ExamineRecord(benchmark::State& state) {
  PinDay();
  candela::UserRecord record;
  const std::string bytes = UserRecordBytes(state.range(0) ? 100 : 7);
  candela::DecodeUserRecord(bytes.data(), record);
  const candela::ScanDay today = candela::ScanDayOf(candela::TodayOf({1996, 3, 15}), "10 20 30");
  for (auto _ : state) {
    candela::RecordOutcome outcome = candela::ExamineRecord(record, today);
    benchmark::DoNotOptimize(outcome);
  }
}
BENCHMARK(BM_ExamineRecord)->Arg(0)->Arg(1);

void BM_ReadUserFile(benchmark::State& state) {
  const int records = static_cast<int>(state.range(0));
  Board board(records);
  candela::UserRecord record;
  for (auto _ : state) {
    candela::UserFile users;
    candela::OpenUserFile(users, board.hostDir);
    for (std::int64_t r = 2; r <= candela::UserRecordCount(users); ++r) {
      candela::ReadUserRecord(users, r, record);
    }
    candela::CloseUserFile(users);
    benchmark::DoNotOptimize(record.name.data());
  }
  state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(BM_ReadUserFile)->Arg(20000)->Unit(benchmark::kMillisecond);

// The whole scan with no greeting area: the greeted users go to the listing
// report, nothing is posted.
void BM_ScanBirthdays(benchmark::State& state) {
  const int records = static_cast<int>(state.range(0));
  Board board(records);
  PinDay();
  const candela::Today today = candela::TodayOf({1996, 3, 15});
  for (auto _ : state) {
    candela::ScanOutput output;
    candela::ScanBirthdays({board.hostDir, board.programDir}, today, "10 20 30", output);
  }
  state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(BM_ScanBirthdays)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
