#include "platform/terminal.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <thread>

#include "platform/ansi_writer.h"
#include "platform/controls.h"
#include "platform/output.h"
#include "platform/periodic_timer.h"
#include "platform/screen.h"

namespace platform {

namespace {

// How often the screen's changes are sent at most, besides the sends that a
// pause and the end of the run ask for.
constexpr int kFlushIntervalMs = 20;

struct Terminal {
  AnsiWriter writer;  // under the output lock
  bool utf8 = true;
  bool taken = false;  // under the screen's lock
  bool haveTermios = false;
  termios savedTermios{};
  // Lines shown once the sysop's screen is back: start-up errors and what
  // went to standard error meanwhile, and the run's summary.
  std::string laterErrors;
  std::string laterOutput;
  // Keeps what goes to the terminal in one piece. Taken after the screen's
  // lock, never before it.
  std::mutex output;
  // Sends the changes while the terminal is taken, so that the program's own
  // writes to the screen never wait for a clock read or for the terminal.
  PeriodicTimer flusher;
};

Terminal& TheTerminal() {
  static Terminal terminal;
  return terminal;
}

// Sends what changed since the last send. Called with the screen's lock held
// through screen, which it lets go (this level of it) once the frame is copied.
void Send(Terminal& t, std::unique_lock<std::recursive_mutex>& screen) {
  std::lock_guard out(t.output);
  TheScreen().changed.store(false, std::memory_order_relaxed);
  ScreenFrame frame = FrameOf(TheScreen());
  screen.unlock();
  // A terminal that reports no size is taken to be of the screen's.
  int rows = kRows, cols = kCols;
  TerminalSize(rows, cols);
  WriteAll(STDOUT_FILENO, WriteChanges(t.writer, frame, t.utf8, rows, cols));
}

void SendIfChanged() {
  Terminal& t = TheTerminal();
  if (!TheScreen().changed.load(std::memory_order_relaxed)) return;
  // Never blocks on the screen, so that whoever holds it may stop this
  // thread: a screen that stays busy is sent on the next round.
  std::unique_lock screen(TheScreen().lock, std::defer_lock);
  for (int tries = 0; tries < 100 && !screen.try_lock(); ++tries) std::this_thread::yield();
  if (screen.owns_lock() && t.taken) Send(t, screen);
}

}  // namespace

bool TerminalSize(int& rows, int& cols) {
  winsize ws{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0)
    return false;
  rows = ws.ws_row;
  cols = ws.ws_col;
  return true;
}

void SetTerminalUtf8(bool utf8) {
  TheTerminal().utf8 = utf8;
}

void Present() {
  if (TheControls().mode != ConsoleMode::kTerminal) return;
  Terminal& t = TheTerminal();
  std::unique_lock hold(TheScreen().lock);
  if (t.taken) Send(t, hold);
}

void Beep() {
  Controls& controls = TheControls();
  if (controls.mode == ConsoleMode::kMemory) ++controls.beeps;
  if (controls.mode != ConsoleMode::kTerminal) return;
  std::lock_guard hold(TheScreen().lock);
  std::lock_guard out(TheTerminal().output);
  WriteAll(STDOUT_FILENO, "\a");
}

void ShowAfterTerminal(const std::string& utf8Line, bool onOutput) {
  if (TheControls().mode != ConsoleMode::kTerminal) return;
  std::lock_guard hold(TheScreen().lock);
  (onOutput ? TheTerminal().laterOutput : TheTerminal().laterErrors) += utf8Line + "\n";
}

TerminalGuard::TerminalGuard() {
  if (TheControls().mode != ConsoleMode::kTerminal) return;
  Terminal& t = TheTerminal();
  {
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
    t.writer = AnsiWriter{};
    t.taken = true;
    Present();
  }
  StartPeriodicTimer(t.flusher, kFlushIntervalMs, SendIfChanged);
}

TerminalGuard::~TerminalGuard() {
  RestoreTerminal();
}

void RestoreTerminal() {
  Terminal& t = TheTerminal();
  StopPeriodicTimer(t.flusher);
  std::lock_guard hold(TheScreen().lock);
  if (!t.taken) return;
  Present();
  t.taken = false;
  WriteAll(STDOUT_FILENO, "\x1b[0m\x1b[?25h\x1b[?1049l");
  if (t.haveTermios) {
    ::tcsetattr(STDIN_FILENO, TCSANOW, &t.savedTermios);
    t.haveTermios = false;
  }
  WriteAll(STDOUT_FILENO, t.laterOutput);
  t.laterOutput.clear();
  WriteAll(STDERR_FILENO, t.laterErrors);
  t.laterErrors.clear();
}

}  // namespace platform
