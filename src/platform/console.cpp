#include "platform/console.h"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstring>

#include "platform/cp437.h"
#include "platform/screen.h"
#include "platform/settings.h"

namespace platform {

namespace {

// What the terminal is known to show, so that only changes are sent.
struct Renderer {
  std::array<Cell, kRows * kCols> sent{};
  std::array<bool, kRows * kCols> known{};
  int attr = -1;  // last attribute sent, -1 unknown
  int caretRow = -1;
  int caretCol = -1;
  int cursorShown = -1;  // -1 unknown
};

struct Terminal {
  Renderer renderer;
  bool utf8 = true;
  bool taken = false;
  bool haveTermios = false;
  termios savedTermios{};
  // Start-up error lines, shown again once the sysop's screen is back.
  std::string laterErrors;
  std::chrono::steady_clock::time_point lastFlush{};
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
  } else if (ch >= 0x20 && ch <= 0xFE && ch != 0x7F) {
    out += static_cast<char>(ch);
  } else {
    out += ch == 0 || ch == 0xFF ? ' ' : '?';
  }
}

std::string Render(Renderer& r, const Screen& s, bool utf8, int termRows, int termCols) {
  std::string out;
  int rows = termRows < kRows ? termRows : kRows;
  int cols = termCols < kCols ? termCols : kCols;
  for (int row = 1; row <= rows; ++row) {
    for (int col = 1; col <= cols; ++col) {
      int i = (row - 1) * kCols + (col - 1);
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
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

}  // namespace

void ChooseConsoleMode() {
  Settings& settings = TheSettings();
  if (::isatty(STDOUT_FILENO)) {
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
  Screen& s = TheScreen();
  std::lock_guard hold(s.lock);
  if (!t.taken) return;
  auto now = std::chrono::steady_clock::now();
  if (!force && now - t.lastFlush < std::chrono::milliseconds(20)) return;
  t.lastFlush = now;
  int rows, cols;
  TerminalSize(rows, cols);
  WriteAll(STDOUT_FILENO, Render(t.renderer, s, t.utf8, rows, cols));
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
  WriteAll(STDERR_FILENO, line + "\n");
}

void Beep() {
  Settings& settings = TheSettings();
  if (settings.mode == ConsoleMode::kMemory) ++settings.beeps;
  if (settings.mode != ConsoleMode::kTerminal) return;
  std::lock_guard hold(TheScreen().lock);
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
    ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
  }
  // The alternate screen keeps the sysop's terminal contents for afterwards.
  WriteAll(STDOUT_FILENO, "\x1b[?1049h\x1b[0m\x1b[2J");
  t.renderer = Renderer{};
  t.taken = true;
  Present(true);
}

TerminalGuard::~TerminalGuard() {
  RestoreTerminal();
}

void RestoreTerminal() {
  Terminal& t = TheTerminal();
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

std::string RenderForTest(bool utf8, int termRows, int termCols) {
  Renderer fresh;
  Screen& s = TheScreen();
  std::lock_guard hold(s.lock);
  return Render(fresh, s, utf8, termRows, termCols);
}

}  // namespace platform
