#include "platform/console.h"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/cp437.h"
#include "platform/screen.h"
#include "platform/settings.h"
#include "platform/signals.h"

namespace platform {

namespace {

// What the terminal is known to show, so that only changes are sent.
struct Renderer {
  std::array<Cell, kRows * kCols> sent{};
  std::array<bool, kRows * kCols> known{};
  // Per row: how many of its first cells are known, so that a row unchanged
  // since the last render is passed over with one comparison.
  std::array<int, kRows> knownCols{};
  int attr = -1;  // last attribute sent, -1 unknown
  int caretRow = -1;
  int caretCol = -1;
  int cursorShown = -1;  // -1 unknown
};

// The screen as one render sends it: copied under the screen's lock, so that
// turning it into bytes and writing them holds nobody up.
struct Frame {
  std::array<Cell, kRows * kCols> cells;
  int row = 1;
  int col = 1;
  bool cursorVisible = true;
};

// How often the screen's changes are sent at most, besides the flushes that
// a pause and the end of the run ask for.
constexpr auto kFlushInterval = std::chrono::milliseconds(20);

struct Terminal {
  Renderer renderer;  // under the output lock
  bool utf8 = true;
  bool taken = false;  // under the screen's lock
  bool haveTermios = false;
  termios savedTermios{};
  // Start-up error lines, shown again once the sysop's screen is back.
  std::string laterErrors;
  // Set by every change of the screen, cleared by the flush that sends it.
  std::atomic<bool> changed{false};
  // Keeps what goes to the terminal in one piece. Taken after the screen's
  // lock, never before it.
  std::mutex output;
  // Sends the changes every kFlushInterval while the terminal is taken, so
  // that the program's own writes to the screen never wait for a clock read
  // or for the terminal.
  std::thread flusher;
  std::mutex flusherMutex;
  std::condition_variable flusherWake;
  bool stopFlusher = false;
};

Terminal& TheTerminal() {
  static Terminal terminal;
  return terminal;
}

// PC colour order (blue first) to ANSI order (red first).
constexpr int kAnsiOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void AppendSgr(std::string& out, unsigned char attr) {
  int fore = attr & 15;
  int back = (attr >> 4) & 7;
  out += "\x1b[0";
  if (attr & 0x80) out += ";5";
  out += ';';
  out += std::to_string(fore < 8 ? 30 + kAnsiOf[fore] : 90 + kAnsiOf[fore - 8]);
  out += ';';
  out += std::to_string(40 + kAnsiOf[back]);
  out += 'm';
}

void AppendGlyph(std::string& out, unsigned char ch, bool utf8) {
  if (utf8) {
    out += Cp437Glyph(ch);
  } else if (ch >= 0x20 && ch <= 0xFE && ch != 0x7F && !(ch >= 0x80 && ch <= 0x9F)) {
    // 80h-9Fh are C1 controls to an eight-bit terminal (9Bh starts a
    // sequence): like the C0 range they never go as they are.
    out += static_cast<char>(ch);
  } else {
    out += ch == 0 || ch == 0xFF ? ' ' : '?';
  }
}

std::string Render(Renderer& r, const Frame& s, bool utf8, int termRows, int termCols) {
  std::string out;
  int rows = termRows < kRows ? termRows : kRows;
  int cols = termCols < kCols ? termCols : kCols;
  static_assert(sizeof(Cell) == 2, "cells are compared as bytes");
  for (int row = 1; row <= rows; ++row) {
    const int start = (row - 1) * kCols;
    if (r.knownCols[row - 1] >= cols &&
        std::memcmp(&r.sent[start], &s.cells[start], sizeof(Cell) * cols) == 0) {
      continue;
    }
    if (r.knownCols[row - 1] < cols) r.knownCols[row - 1] = cols;
    for (int col = 1; col <= cols; ++col) {
      int i = start + (col - 1);
      const Cell& cell = s.cells[i];
      if (r.known[i] && r.sent[i].ch == cell.ch && r.sent[i].attr == cell.attr) continue;
      if (r.caretRow != row || r.caretCol != col) {
        out += "\x1b[" + std::to_string(row) + ';' + std::to_string(col) + 'H';
      }
      if (r.attr != cell.attr) {
        AppendSgr(out, cell.attr);
        r.attr = cell.attr;
      }
      AppendGlyph(out, cell.ch, utf8);
      r.sent[i] = cell;
      r.known[i] = true;
      r.caretRow = row;
      r.caretCol = col + 1;
      if (r.caretCol > termCols) r.caretRow = r.caretCol = -1;  // pending wrap: unknown
    }
  }
  int shown = s.cursorVisible ? 1 : 0;
  if (shown && (r.caretRow != s.row || r.caretCol != s.col) && s.row <= rows && s.col <= cols) {
    out += "\x1b[" + std::to_string(s.row) + ';' + std::to_string(s.col) + 'H';
    r.caretRow = s.row;
    r.caretCol = s.col;
  }
  if (shown != r.cursorShown) {
    out += shown ? "\x1b[?25h" : "\x1b[?25l";
    r.cursorShown = shown;
  }
  return out;
}

void WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the terminal is gone: nothing more to show
    done += static_cast<std::size_t>(n);
  }
}

void TerminalSize(int& rows, int& cols) {
  winsize ws{};
  rows = kRows;
  cols = kCols;
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    rows = ws.ws_row;
    cols = ws.ws_col;
  }
}

std::string TrimBlanks(const std::string& text) {
  std::size_t first = 0;
  std::size_t end = text.size();
  while (first < end && text[first] == ' ') ++first;
  while (end > first && text[end - 1] == ' ') --end;
  return text.substr(first, end - first);
}

Frame FrameOf(const Screen& s) {
  return Frame{s.cells, s.row, s.col, s.cursorVisible};
}

// Sends what changed since the last flush. Called with the screen's lock
// held through screen, which it lets go (this level of it) once the frame is
// copied.
void Flush(Terminal& t, std::unique_lock<std::recursive_mutex>& screen) {
  std::lock_guard out(t.output);
  t.changed.store(false, std::memory_order_relaxed);
  Frame frame = FrameOf(TheScreen());
  screen.unlock();
  int rows, cols;
  TerminalSize(rows, cols);
  WriteAll(STDOUT_FILENO, Render(t.renderer, frame, t.utf8, rows, cols));
}

void FlushEveryInterval(Terminal& t) {
  BlockSignalsInThisThread();
  std::unique_lock wait(t.flusherMutex);
  while (!t.flusherWake.wait_for(wait, kFlushInterval, [&t] { return t.stopFlusher; })) {
    if (!t.changed.load(std::memory_order_relaxed)) continue;
    wait.unlock();
    // Never blocks on the screen, so that whoever holds it may stop this
    // thread: a screen that stays busy is sent on the next round.
    std::unique_lock screen(TheScreen().lock, std::defer_lock);
    for (int tries = 0; tries < 100 && !screen.try_lock(); ++tries) std::this_thread::yield();
    if (screen.owns_lock() && t.taken) Flush(t, screen);
    wait.lock();
  }
}

void StopFlusher(Terminal& t) {
  if (!t.flusher.joinable()) return;
  {
    std::lock_guard hold(t.flusherMutex);
    t.stopFlusher = true;
  }
  t.flusherWake.notify_all();
  t.flusher.join();
}

void StartFlusher(Terminal& t) {
  StopFlusher(t);
  t.stopFlusher = false;
  t.flusher = std::thread(FlushEveryInterval, std::ref(t));
}

}  // namespace

void ChooseConsoleMode() {
  Settings& settings = TheSettings();
  // A terminal that cannot take the escape sequences is written to as a log.
  const char* term = std::getenv("TERM");
  bool drawable = term && *term && std::strcmp(term, "dumb") != 0;
  if (drawable && ::isatty(STDOUT_FILENO)) {
    settings.mode = ConsoleMode::kTerminal;
    settings.pauses = true;
    std::setlocale(LC_CTYPE, "");
    const char* codeset = nl_langinfo(CODESET);
    TheTerminal().utf8 =
        codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
  } else {
    settings.mode = ConsoleMode::kHeadless;
    settings.pauses = false;
  }
}

void Present(bool force) {
  if (TheSettings().mode != ConsoleMode::kTerminal) return;
  Terminal& t = TheTerminal();
  if (!force) {
    // The flusher sends it within kFlushInterval.
    t.changed.store(true, std::memory_order_relaxed);
    return;
  }
  std::unique_lock hold(TheScreen().lock);
  if (t.taken) Flush(t, hold);
}

bool ScreenIsShown() {
  return TheSettings().mode != ConsoleMode::kHeadless;
}

void EchoText(const std::string& cp437) {
  Settings& settings = TheSettings();
  if (settings.mode == ConsoleMode::kTerminal) return;
  std::string line = TrimBlanks(cp437);
  if (line.empty()) return;
  if (settings.mode == ConsoleMode::kMemory) {
    settings.echoed.push_back(line);
    return;
  }
  WriteAll(STDOUT_FILENO, Cp437ToUtf8(line) + "\n");
}

void EchoError(const std::string& cp437) {
  Settings& settings = TheSettings();
  std::string line = TrimBlanks(cp437);
  if (line.empty()) return;
  if (settings.mode == ConsoleMode::kTerminal) {
    std::lock_guard hold(TheScreen().lock);
    TheTerminal().laterErrors += Cp437ToUtf8(line) + "\n";
    return;
  }
  if (settings.mode == ConsoleMode::kMemory) {
    settings.echoedErrors.push_back(line);
    return;
  }
  WriteAll(STDERR_FILENO, Cp437ToUtf8(line) + "\n");
}

void ReportError(const std::string& text) {
  std::string line;
  for (unsigned char c : text) line += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
  Settings& settings = TheSettings();
  if (settings.mode == ConsoleMode::kMemory) {
    settings.echoedErrors.push_back(line);
    return;
  }
  if (settings.mode == ConsoleMode::kTerminal) {
    // Written now it would only flash on the status screen.
    std::lock_guard hold(TheScreen().lock);
    Terminal& t = TheTerminal();
    if (t.taken) {
      t.laterErrors += line + "\n";
      return;
    }
  }
  WriteAll(STDERR_FILENO, line + "\n");
}

void Beep() {
  Settings& settings = TheSettings();
  if (settings.mode == ConsoleMode::kMemory) ++settings.beeps;
  if (settings.mode != ConsoleMode::kTerminal) return;
  std::lock_guard hold(TheScreen().lock);
  std::lock_guard out(TheTerminal().output);
  WriteAll(STDOUT_FILENO, "\a");
}

TerminalGuard::TerminalGuard() {
  if (TheSettings().mode != ConsoleMode::kTerminal) return;
  Terminal& t = TheTerminal();
  std::lock_guard hold(TheScreen().lock);
  if (::tcgetattr(STDIN_FILENO, &t.savedTermios) == 0) {
    t.haveTermios = true;
    termios quiet = t.savedTermios;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON);
    // Ctrl-Z would stop the run with the terminal still taken over (its own
    // screen, no cursor, no echo); the run is short, so it simply goes on.
    quiet.c_cc[VSUSP] = _POSIX_VDISABLE;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
  }
  // The alternate screen keeps the sysop's terminal contents for afterwards.
  WriteAll(STDOUT_FILENO, "\x1b[?1049h\x1b[0m\x1b[2J");
  t.renderer = Renderer{};
  t.taken = true;
  Present(true);
  StartFlusher(t);
}

TerminalGuard::~TerminalGuard() {
  RestoreTerminal();
}

void RestoreTerminal() {
  Terminal& t = TheTerminal();
  StopFlusher(t);
  std::lock_guard hold(TheScreen().lock);
  if (!t.taken) return;
  Present(true);
  t.taken = false;
  WriteAll(STDOUT_FILENO, "\x1b[0m\x1b[?25h\x1b[?1049l");
  if (t.haveTermios) {
    ::tcsetattr(STDIN_FILENO, TCSANOW, &t.savedTermios);
    t.haveTermios = false;
  }
  WriteAll(STDERR_FILENO, t.laterErrors);
  t.laterErrors.clear();
}

std::string RenderChangesForTest(bool fresh, int termRows, int termCols) {
  static Renderer renderer;
  if (fresh) renderer = Renderer{};
  Screen& s = TheScreen();
  std::lock_guard hold(s.lock);
  return Render(renderer, FrameOf(s), true, termRows, termCols);
}

std::string RenderForTest(bool utf8, int termRows, int termCols) {
  Renderer fresh;
  Screen& s = TheScreen();
  std::lock_guard hold(s.lock);
  return Render(fresh, FrameOf(s), utf8, termRows, termCols);
}

}  // namespace platform
