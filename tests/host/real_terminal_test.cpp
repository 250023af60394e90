// The real terminal on a pseudo-terminal: start-up, raw mode, keys, drawing and restore.
#include "host/real_terminal.hpp"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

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

// How the pseudo-terminal's other end behaves, and what the program draws.
struct Setup {
  std::string reply;               // the answer to each DA1 query (and what comes before it)
  std::string keys;                // typed once the program has drawn and been answered
  unsigned short columns = 80;
  bool shift_a_row = false;        // draw a row, then shift it (before the keys)
  bool hidden_cursor = false;      // every frame hides the cursor
  int answer_delay_ms = 0;         // how long after each query the answer comes
  bool resize = false;             // widen the terminal (before the keys)
  bool leave_at_once = false;      // give the terminal back before anything is drawn
};

// In the child: takes the terminal, reports raw mode and three keys on `report`, draws, and
// reports whether restoring gave back the original mode.
[[noreturn]] void child(int report, const Setup& setup) {
  termios before{};
  tcgetattr(0, &before);
  std::string out;
  {
    host::RealTerminalOptions options;
    options.fence_ms = 2000;
    host::RealTerminal t(options);
    if (setup.shift_a_row) draw_a_row_then_shift_it(t);
    termios raw{};
    tcgetattr(0, &raw);
    bool is_raw = !(raw.c_lflag & (ICANON | ECHO | ISIG | IEXTEN)) && !(raw.c_iflag & (IXON | ICRNL));
    out += is_raw ? "raw " : "cooked ";
    if (setup.leave_at_once) {
      t.restore();
      tcgetattr(0, &raw);
      out += raw.c_lflag == before.c_lflag ? "restored" : "not-restored";
      [[maybe_unused]] ssize_t n = write(report, out.data(), out.size());
      _exit(0);
    }
    host::Frame f;
    for (auto& c : f.cells) c = {' ', 0x07};
    f.cells[0] = {0x1B, 0x24};  // red on green, like the status line
    if (setup.hidden_cursor) f.cursor_shape = host::CursorShape::hidden;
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
  std::size_t drawn_at = std::string::npos;     // where in `screen` the first frame was seen
  std::size_t answered_at = std::string::npos;  // where in `screen` the first answer was given
};

// Runs the child on a pty of 25 rows, answering each DA1 query as `setup` says, typing its
// keys once the program has drawn and every query so far has been answered.
Session run(const Setup& setup) {
  int pipe_fds[2];
  EXPECT_EQ(pipe(pipe_fds), 0);
  winsize ws{25, setup.columns, 0, 0};
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
  if (pid == 0) {
    close(pipe_fds[0]);
    child(pipe_fds[1], setup);
  }
  close(pipe_fds[1]);
  Session s;
  std::size_t queried = 0;
  std::vector<std::chrono::steady_clock::time_point> answers;  // when each query is answered
  bool typed = false;
  std::chrono::steady_clock::time_point resized{};
  for (int spins = 0; spins < 500; ++spins) {
    pollfd fds[2] = {{master, POLLIN, 0}, {pipe_fds[0], POLLIN, 0}};
    poll(fds, 2, 20);
    char buf[4096];
    if (fds[0].revents & POLLIN) {
      ssize_t n = read(master, buf, sizeof buf);
      if (n > 0) s.screen.append(buf, static_cast<std::size_t>(n));
    }
    if (fds[1].revents & POLLIN) {
      ssize_t n = read(pipe_fds[0], buf, sizeof buf);
      if (n <= 0) break;
      s.report.append(buf, static_cast<std::size_t>(n));
    }
    for (std::size_t at; (at = s.screen.find("\x1b[c", queried)) != std::string::npos;) {
      queried = at + 3;
      answers.push_back(std::chrono::steady_clock::now() + std::chrono::milliseconds(setup.answer_delay_ms));
    }
    while (!answers.empty() && answers.front() <= std::chrono::steady_clock::now()) {
      answers.erase(answers.begin());
      if (s.answered_at == std::string::npos) s.answered_at = s.screen.size();
      [[maybe_unused]] ssize_t n = write(master, setup.reply.data(), setup.reply.size());
    }
    if (s.drawn_at == std::string::npos && s.screen.find("\xe2\x86\x90") != std::string::npos) {
      s.drawn_at = s.screen.size();
    }
    const auto now = std::chrono::steady_clock::now();
    if (setup.resize && resized == decltype(resized){} && s.drawn_at != std::string::npos) {
      winsize wider{25, 100, 0, 0};
      ioctl(master, TIOCSWINSZ, &wider);  // the program gets SIGWINCH
      resized = now;
    }
    const bool settled = !setup.resize || (resized != decltype(resized){} && now - resized > std::chrono::milliseconds(300));
    if (!typed && s.drawn_at != std::string::npos && answers.empty() && settled) {
      typed = true;
      [[maybe_unused]] ssize_t n = write(master, setup.keys.data(), setup.keys.size());
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  close(master);
  close(pipe_fds[0]);
  return s;
}

const std::string keys = "a\x1b[1;5D\x1b[200~\x01x\x1b[201~";
// 'a' (character 97), Ctrl+Left (Key::left = 8), the paste's 'x' without its ^A.
const std::string expected_keys = "1:97 8c:0 1:120 ";

TEST(RealTerminal, StartsRawDecodesKeysAndRestores) {
  Session s = run({"\x1b[?62;22c", keys});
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

// The start-up bytes go with the first screen: a program that stops before drawing leaves
// the user's screen as it was, without a clear or a change of screen.
Setup leaving_at_once() {
  Setup setup;
  setup.leave_at_once = true;
  return setup;
}

TEST(RealTerminal, WritesNothingWhenGivenBackBeforeTheFirstScreen) {
  Session s = run(leaving_at_once());
  EXPECT_EQ(s.report, "raw restored");
  EXPECT_EQ(s.screen, "");
}

TEST(RealTerminal, UsesTheKittyProtocolWhenItAnswers) {
  Session s = run({"\x1b[?1u\x1b[?62;22c", keys});
  EXPECT_EQ(s.report, "raw " + expected_keys + "restored");
  std::size_t push = s.screen.find("\x1b[>1u");
  std::size_t pop = s.screen.rfind("\x1b[<u");
  std::size_t leave = s.screen.rfind("\x1b[?1049l");
  ASSERT_NE(push, std::string::npos);
  ASSERT_NE(pop, std::string::npos);
  EXPECT_LT(push, pop);
  EXPECT_LT(pop, leave);  // flags popped before leaving the alternate screen
  EXPECT_EQ(s.screen.find("\x1b[<u"), pop) << "popped once: a second pop takes the shell's";
  EXPECT_EQ(s.screen.find("\x1b[>4"), std::string::npos) << "no modifyOtherKeys for kitty";
}

// Blank cells are erased in the colours screen memory gives them (07h), also when a resize
// redraws everything: the cursor over them takes that colour, not the status line's red.
TEST(RealTerminal, ClearsInTheColoursOfTheBlanksAfterAResize) {
  Session s = run({"\x1b[?62;22c", keys, 80, false, false, 0, true});
  EXPECT_EQ(s.report, "raw " + expected_keys + "restored");
  const std::string clear = "\x1b[0;37;40m\x1b[2J";
  const std::size_t first = s.screen.find(clear);
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(s.screen.find(clear, first + 1), std::string::npos) << "the clear after the resize";
  EXPECT_EQ(s.screen.find("\x1b[0;31;40m\x1b[2J"), std::string::npos);
}

// An answer that comes late (a slow link) still decides the keyboard protocol, and nothing
// is sent on a guess before it: kitty never sees modifyOtherKeys. The first frame is drawn
// before the answer comes.
TEST(RealTerminal, TakesTheKeyboardProtocolFromALateAnswer) {
  struct Case {
    const char* reply;
    const char* sent;
    const char* never;
  };
  const Case table[] = {
      {"\x1b[?0u\x1b[?62;c", "\x1b[>1u", "\x1b[>4"},     // kitty
      {"\x1b[?62;22c", "\x1b[>4;2m", "\x1b[>1u"},        // a terminal without its protocol
  };
  for (const Case& c : table) {
    Session s = run({c.reply, keys, 80, false, false, 400});
    EXPECT_EQ(s.report, "raw " + expected_keys + "restored") << c.sent;
    ASSERT_NE(s.answered_at, std::string::npos);
    EXPECT_LE(s.drawn_at, s.answered_at) << "the first frame waited for the answer";
    const std::size_t sent = s.screen.find(c.sent);
    EXPECT_NE(sent, std::string::npos) << c.sent;
    EXPECT_GE(sent, s.answered_at) << c.sent;
    EXPECT_EQ(s.screen.find(c.never), std::string::npos) << c.never;
  }
}

// The cursor style the terminal reports at start is put back on the way out; where it
// reports none, its default ("0"), and only when the program changed the shape.
TEST(RealTerminal, GivesTheUsersCursorBack) {
  const std::string da1 = "\x1b[?62;22c";
  struct Case {
    std::string reply;
    bool hidden_cursor;
    const char* exit_cursor;  // "" for none
  };
  const Case table[] = {
      {"\x1bP1$r2 q\x1b\\" + da1, false, "\x1b[2 q"},  // steady block, as xterm reports it
      {"\x1bP0$r\x1b\\" + da1, false, "\x1b[0 q"},      // an invalid request
      {da1, false, "\x1b[0 q"},                         // no answer
      {da1, true, ""},                                   // no answer, shape never changed
  };
  for (const Case& c : table) {
    Session s = run({c.reply, keys, 80, false, c.hidden_cursor});
    EXPECT_EQ(s.report, "raw " + expected_keys + "restored") << c.exit_cursor;
    const std::size_t query = s.screen.find("\x1bP$q q\x1b\\");
    EXPECT_LT(query, s.screen.find("\x1b[c")) << "asked for before DA1";
    const std::string exit = s.screen.substr(s.screen.rfind("\x1b[c"));
    const std::size_t shape = exit.find(" q");
    if (*c.exit_cursor == '\0') {
      EXPECT_EQ(shape, std::string::npos) << exit;
    } else {
      EXPECT_NE(exit.find(c.exit_cursor), std::string::npos) << c.exit_cursor;
      EXPECT_EQ(exit.find(" q", shape + 2), std::string::npos) << "one shape only";
      EXPECT_LT(exit.find(c.exit_cursor), exit.rfind("\x1b[?1049l"));
    }
  }
}

// Inserting cells would push the row's end into the columns right of the 80x25 screen on a
// wider terminal, and deleting would pull them back, so there the row is redrawn instead.
TEST(RealTerminal, ShiftsCellsOnlyOnAnEightyColumnTerminal) {
  for (const unsigned short columns : {80, 100}) {
    Session s = run({"\x1b[?62;22c", keys, columns, true});
    EXPECT_EQ(s.report, "raw " + expected_keys + "restored") << columns;
    const bool inserted = s.screen.find("\x1b[@") != std::string::npos;
    EXPECT_EQ(inserted, columns == 80) << columns;
    EXPECT_EQ(s.screen.find("\x1b[P"), std::string::npos) << columns;
  }
}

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

// The children's frame: blank but for the 1Bh cell at the top left.
void present_escape_cell(host::RealTerminal& t) {
  host::Frame f;
  for (auto& c : f.cells) c = {' ', 0x07};
  f.cells[0] = {0x1B, 0x07};
  t.present(f);
}

// While the terminal is smaller than 80x25 the notice stands, nothing is drawn, and keys are
// dropped with a bell; once it is large enough the frame is drawn and keys count again.
[[noreturn]] void child_reading_one_key(int report) {
  std::string out;
  {
    host::RealTerminal t;
    present_escape_cell(t);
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

// The rest of a key's sequence comes while the program, which has taken its ESC, is busy past
// the lone-ESC time: the wait for the next key reads it before that time counts, so the key
// is Up, not ESC and two characters.
[[noreturn]] void child_busy_inside_a_sequence(int report, int go) {
  std::string out;
  {
    host::RealTerminal t;
    present_escape_cell(t);
    char typed = 0;
    [[maybe_unused]] ssize_t n = read(go, &typed, 1);  // the ESC is on its way
    if (auto e = t.next_key(0)) out += "early " + describe(*e);
    usleep(300000);
    while (auto e = t.next_key(200)) out += describe(*e);
  }
  [[maybe_unused]] ssize_t n = write(report, out.data(), out.size());
  _exit(0);
}

TEST(RealTerminal, ReadsTheRestOfASequenceThatCameWhileBusy) {
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  Pty p = start(25, 80, "\x1b[?62;22c", [&](int report) { child_busy_inside_a_sequence(report, go[0]); });
  ASSERT_TRUE(p.wait_for(escape_glyph));
  for (int i = 0; i < 10; ++i) p.pump();  // the start-up answers taken
  p.type("\x1b");
  usleep(20000);
  [[maybe_unused]] ssize_t n = write(go[1], "g", 1);
  usleep(100000);  // past the lone-ESC time, while the program is busy
  p.type("[A");
  Session s = p.finish();
  close(go[0]);
  close(go[1]);
  EXPECT_EQ(s.report, std::to_string(static_cast<int>(host::Key::up)) + ":0 ");
}

}  // namespace
