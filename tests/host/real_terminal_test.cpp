// The real terminal on a pseudo-terminal: start-up, raw mode, keys, drawing and restore.
#include "host/real_terminal.hpp"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>

namespace {

std::string describe(const host::KeyEvent& e) {
  return std::to_string(static_cast<int>(e.key)) + (e.mods.ctrl ? "c" : "") + ":" +
         std::to_string(e.text) + " ";
}

// Draws a row of text, then the same row with a character inserted at its start, leaving
// time between them so that each is sent on its own.
void draw_a_row_then_shift_it(host::RealTerminal& t) {
  host::Frame f;
  for (auto& c : f.cells) c = {' ', 0x07};
  const std::string text = "a line of text that is shifted one cell to the right";
  for (std::size_t i = 0; i < text.size(); ++i) f.cells[3 * 80 + i + 1].ch = static_cast<std::uint8_t>(text[i]);
  t.present(f);
  usleep(100000);
  std::copy(f.cells + 3 * 80 + 1, f.cells + 4 * 80 - 1, f.cells + 3 * 80 + 2);
  f.cells[3 * 80 + 1].ch = '>';
  t.present(f);
  usleep(100000);
}

// In the child: takes the terminal, reports raw mode and three keys on `report`, draws, and
// reports whether restoring gave back the original mode.
[[noreturn]] void child(int report, bool shift_a_row) {
  termios before{};
  tcgetattr(0, &before);
  std::string out;
  {
    host::RealTerminalOptions options;
    options.fence_ms = 2000;
    host::RealTerminal t(options);
    if (shift_a_row) draw_a_row_then_shift_it(t);
    termios raw{};
    tcgetattr(0, &raw);
    bool is_raw = !(raw.c_lflag & (ICANON | ECHO | ISIG | IEXTEN)) && !(raw.c_iflag & (IXON | ICRNL));
    out += is_raw ? "raw " : "cooked ";
    host::Frame f;
    for (auto& c : f.cells) c = {' ', 0x07};
    f.cells[0] = {0x1B, 0x07};
    t.present(f);
    for (int i = 0; i < 3; ++i) {
      auto e = t.next_key(-1);
      if (e) out += describe(*e);
    }
    t.restore();
  }
  termios after{};
  tcgetattr(0, &after);
  bool same = after.c_lflag == before.c_lflag && after.c_iflag == before.c_iflag &&
              after.c_oflag == before.c_oflag;
  out += same ? "restored" : "not-restored";
  [[maybe_unused]] ssize_t n = write(report, out.data(), out.size());
  _exit(0);
}

struct Session {
  std::string screen;  // everything the program wrote
  std::string report;
};

// The parent's end of a child on a pty: collects what the program writes and its report, and
// answers each DA1 query with `reply`.
struct Pty {
  int master = -1;
  int report_fd = -1;
  pid_t pid = -1;
  std::string reply;
  Session s;
  std::size_t answered = 0;
  bool reported = false;  // the report pipe has closed

  // One round: waits up to 20 ms for output or the report.
  void pump() {
    pollfd fds[2] = {{master, POLLIN, 0}, {report_fd, POLLIN, 0}};
    poll(fds, 2, 20);
    char buf[4096];
    if (fds[0].revents & POLLIN) {
      ssize_t n = read(master, buf, sizeof buf);
      if (n > 0) s.screen.append(buf, static_cast<std::size_t>(n));
    }
    if (fds[1].revents & (POLLIN | POLLHUP)) {
      ssize_t n = read(report_fd, buf, sizeof buf);
      if (n <= 0) reported = true;
      else s.report.append(buf, static_cast<std::size_t>(n));
    }
    for (std::size_t at; (at = s.screen.find("\x1b[c", answered)) != std::string::npos;) {
      answered = at + 3;
      type(reply);
    }
  }
  // Pumps until the program has written `text` after byte `from` of its output (or 10 s).
  bool wait_for(const std::string& text, std::size_t from = 0) {
    for (int spins = 0; spins < 500 && !reported; ++spins) {
      if (s.screen.find(text, from) != std::string::npos) return true;
      pump();
    }
    return s.screen.find(text, from) != std::string::npos;
  }
  void type(const std::string& bytes) { [[maybe_unused]] ssize_t n = write(master, bytes.data(), bytes.size()); }
  Session finish() {
    for (int spins = 0; spins < 500 && !reported; ++spins) pump();
    int status = 0;
    waitpid(pid, &status, 0);
    close(master);
    close(report_fd);
    return s;
  }
};

// Starts `child_main`(report fd) on a pty of `rows` x `columns`.
template <class ChildMain>
Pty start(unsigned short rows, unsigned short columns, const std::string& reply, ChildMain child_main) {
  int pipe_fds[2];
  EXPECT_EQ(pipe(pipe_fds), 0);
  winsize ws{rows, columns, 0, 0};
  Pty p;
  p.reply = reply;
  p.pid = forkpty(&p.master, nullptr, nullptr, &ws);
  if (p.pid == 0) {
    close(pipe_fds[0]);
    child_main(pipe_fds[1]);
  }
  close(pipe_fds[1]);
  p.report_fd = pipe_fds[0];
  return p;
}

const std::string escape_glyph = "\xe2\x86\x90";  // the 1Bh cell the child draws

// Runs the child on a pty of 25 rows and `columns` columns, answering each DA1 query with
// `reply`, typing `keys` once the program has drawn.
Session run(const std::string& reply, const std::string& keys, unsigned short columns = 80,
            bool shift_a_row = false) {
  Pty p = start(25, columns, reply, [&](int report) { child(report, shift_a_row); });
  if (p.wait_for(escape_glyph)) p.type(keys);
  return p.finish();
}

const std::string keys = "a\x1b[1;5D\x1b[200~\x01x\x1b[201~";
// 'a' (character 97), Ctrl+Left (Key::left = 8), the paste's 'x' without its ^A.
const std::string expected_keys = "1:97 8c:0 1:120 ";

TEST(RealTerminal, StartsRawDecodesKeysAndRestores) {
  Session s = run("\x1b[?62;22c", keys);
  EXPECT_EQ(s.report, "raw " + expected_keys + "restored");
  EXPECT_NE(s.screen.find("\x1b[?1049h\x1b[?7l"), std::string::npos);
  EXPECT_NE(s.screen.find("\x1b[?2004h"), std::string::npos);
  EXPECT_NE(s.screen.find("\x1b[>4;2m"), std::string::npos);  // modifyOtherKeys, no kitty
  EXPECT_EQ(s.screen.find("\x1b[>1u"), std::string::npos);
  std::size_t end = s.screen.rfind("\x1b[?1049l");
  ASSERT_NE(end, std::string::npos);
  EXPECT_NE(s.screen.rfind("\x1b[>4m", end), std::string::npos);
  EXPECT_NE(s.screen.rfind("\x1b[?2004l", end), std::string::npos);
  EXPECT_NE(s.screen.rfind("\x1b[?25h", end), std::string::npos);
}

TEST(RealTerminal, UsesTheKittyProtocolWhenItAnswers) {
  Session s = run("\x1b[?1u\x1b[?62;22c", keys);
  EXPECT_EQ(s.report, "raw " + expected_keys + "restored");
  std::size_t push = s.screen.find("\x1b[>1u");
  std::size_t pop = s.screen.rfind("\x1b[<u");
  std::size_t leave = s.screen.rfind("\x1b[?1049l");
  ASSERT_NE(push, std::string::npos);
  ASSERT_NE(pop, std::string::npos);
  EXPECT_LT(push, pop);
  EXPECT_LT(pop, leave);  // flags popped before leaving the alternate screen
}

// Inserting cells would push the row's end into the columns right of the 80x25 screen on a
// wider terminal, and deleting would pull them back, so there the row is redrawn instead.
TEST(RealTerminal, ShiftsCellsOnlyOnAnEightyColumnTerminal) {
  for (const unsigned short columns : {80, 100}) {
    Session s = run("\x1b[?62;22c", keys, columns, true);
    EXPECT_EQ(s.report, "raw " + expected_keys + "restored") << columns;
    const bool inserted = s.screen.find("\x1b[@") != std::string::npos;
    EXPECT_EQ(inserted, columns == 80) << columns;
    EXPECT_EQ(s.screen.find("\x1b[P"), std::string::npos) << columns;
  }
}

// While the terminal is smaller than 80x25 the notice stands, nothing is drawn, and keys are
// dropped with a bell; once it is large enough the frame is drawn and keys count again.
[[noreturn]] void child_reading_one_key(int report) {
  std::string out;
  {
    host::RealTerminal t;
    host::Frame f;
    for (auto& c : f.cells) c = {' ', 0x07};
    f.cells[0] = {0x1B, 0x07};
    t.present(f);
    auto e = t.next_key(-1);
    if (e) out += describe(*e);
  }
  [[maybe_unused]] ssize_t n = write(report, out.data(), out.size());
  _exit(0);
}

TEST(RealTerminal, DropsKeysWithABellWhileTooSmall) {
  Pty p = start(20, 60, "\x1b[?62;22c", child_reading_one_key);
  ASSERT_TRUE(p.wait_for("MERIVEX needs a terminal of at least 80 x 25."));
  EXPECT_TRUE(p.wait_for("Until then keys are ignored"));
  p.type("ab\x1b[B");  // two letters and Down
  EXPECT_TRUE(p.wait_for("\x07"));
  const std::size_t small_part = p.s.screen.size();
  winsize large{25, 80, 0, 0};
  ioctl(p.master, TIOCSWINSZ, &large);
  EXPECT_TRUE(p.wait_for(escape_glyph, small_part));
  p.type("x");
  Session s = p.finish();
  EXPECT_EQ(s.report, "1:120 ");  // the x; nothing typed while small
  EXPECT_EQ(s.screen.substr(0, small_part).find(escape_glyph), std::string::npos);
}

}  // namespace
