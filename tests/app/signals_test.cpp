// The whole program on a pseudo-terminal, sent a signal after typing. A signal whose default
// ends the process: the typed text is in the recovery file, the file itself unchanged, the
// exit status 128 + the signal. A fault: the program ends by the signal. Either way the
// terminal is given back: raw mode off, the alternate screen left, the cursor shown.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/common/recovery.hpp"
#include "app/common/run_editor.hpp"
#include "app/common/safekeeping.hpp"
#include "console/pc/pc_build_values.hpp"
#include "console/pc/pc_console.hpp"

namespace {

namespace fs = std::filesystem;

constexpr const char* original = "first\r\nsecond\r\n";

std::string read_host_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

[[noreturn]] void run_editor_child(const fs::path& dir, const std::string& name) {
  const rlimit no_core{0, 0};
  ::setrlimit(RLIMIT_CORE, &no_core);
  ::setenv("XDG_STATE_HOME", (dir / "state").c_str(), 1);
  if (::chdir(dir.c_str()) != 0) _exit(100);
  const app::ProgramBuild build{machine::MachineKind::pc, console::pc::build_values(),
                                app::make_console<console::pc::PcConsole>};
  _exit(app::run_program({"--settings", (dir / "keys.fnc").string(), name}, build));
}

struct Outcome {
  int status = -1;     // exit status, -1 when it did not exit normally
  int ended_by = 0;    // the signal that ended it, 0 when none did
  std::string output;  // everything written to the terminal, stderr included
  bool raw_while_running = false;  // at the last step
  bool cooked_after = false;       // canonical input and echo back on
};

bool cooked(int master) {
  termios t{};
  return ::tcgetattr(master, &t) == 0 && (t.c_lflag & ICANON) != 0 && (t.c_lflag & ECHO) != 0;
}

// When `seen` has appeared in the output (after the previous step's), `send` is typed, or
// signal `sig` sent when it is not 0.
struct Step {
  const char* seen;
  std::string send;
  int sig = 0;
};

// Runs the program on `name` in `dir` on a pseudo-terminal through `steps`, answers the
// terminal queries, and collects the output until the program ends.
Outcome run_in_terminal(const fs::path& dir, const std::string& name, const std::vector<Step>& steps) {
  winsize ws{25, 80, 0, 0};
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
  if (pid == 0) run_editor_child(dir, name);
  Outcome o;
  std::size_t answered = 0, step = 0, looked_from = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd fd{master, POLLIN, 0};
    ::poll(&fd, 1, 10);
    char buf[4096];
    const ssize_t n = (fd.revents & POLLIN) != 0 ? ::read(master, buf, sizeof buf) : 0;
    if (n > 0) o.output.append(buf, static_cast<std::size_t>(n));
    for (std::size_t at; (at = o.output.find("\x1b[c", answered)) != std::string::npos; answered = at + 3) {
      [[maybe_unused]] ssize_t w = ::write(master, "\x1b[?62;c", 7);
    }
    if (step < steps.size()) {
      const Step& s = steps[step];
      if (const std::size_t at = o.output.find(s.seen, looked_from); at != std::string::npos) {
        looked_from = at + std::strlen(s.seen);
        if (++step == steps.size()) o.raw_while_running = !cooked(master);
        if (s.sig != 0) ::kill(pid, s.sig);
        else if (::write(master, s.send.data(), s.send.size()) != static_cast<ssize_t>(s.send.size())) break;
      }
    }
    int wstatus = 0;
    if (::waitpid(pid, &wstatus, WNOHANG) == pid) {
      o.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
      o.ended_by = WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : 0;
      o.cooked_after = cooked(master);
      for (ssize_t got; (got = ::read(master, buf, sizeof buf)) > 0;) o.output.append(buf, static_cast<std::size_t>(got));
      ::close(master);
      return o;
    }
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  ::close(master);
  return o;
}

fs::path temporary_directory() {
  // A valid DOS name: a long one would reach the editor as an alias like MERIVE~1, which
  // another test's directory of a similar name may take over while this one runs.
  std::string pattern = (fs::temp_directory_path() / "mXXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return {};
  return fs::canonical(pattern);
}

std::string end_of(const std::string& output) {
  return testing::PrintToString(output.substr(output.size() > 400 ? output.size() - 400 : 0));
}

// The last `on` sequence in `output` is followed by its `off` sequence.
bool left(const std::string& output, const std::string& on, const std::string& off) {
  const std::size_t last_off = output.rfind(off);
  return last_off != std::string::npos && (output.rfind(on) == std::string::npos || output.rfind(on) < last_off);
}

struct Stop {
  int sig;
  bool fault;  // a fault ends the program by the signal; the others after saving the text
};

std::string signal_name(int sig) {
  const char* abbreviation = ::sigabbrev_np(sig);
  return abbreviation != nullptr ? abbreviation : "RT" + std::to_string(sig);
}

void PrintTo(const Stop& stop, std::ostream* out) { *out << signal_name(stop.sig); }

class Signals : public testing::TestWithParam<Stop> {};

TEST_P(Signals, GiveTheTerminalBackAndKeepTheTypedText) {
  const Stop stop = GetParam();
  const fs::path dir = temporary_directory();
  ASSERT_FALSE(dir.empty());
  std::ofstream(dir / "notes.txt", std::ios::binary) << original;

  const Outcome o = run_in_terminal(dir, "notes.txt", {{"MODE", "iHELLO"}, {"HELLO", "", stop.sig}});
  const std::string tail = end_of(o.output);
  EXPECT_TRUE(o.raw_while_running);
  EXPECT_TRUE(o.cooked_after) << tail;
  EXPECT_TRUE(left(o.output, "\x1b[?1049h", "\x1b[?1049l")) << tail;
  EXPECT_TRUE(left(o.output, "\x1b[?25l", "\x1b[?25h")) << tail;
  EXPECT_EQ(read_host_file(dir / "notes.txt"), original);
  if (stop.fault) {
    EXPECT_EQ(o.ended_by, stop.sig) << tail;
  } else {
    EXPECT_EQ(o.status, 128 + stop.sig) << tail;
    const fs::path recovery = dir / "state" / "merivex" / app::recovery_file_name((dir / "notes.txt").string());
    // The recovery file keeps the form of the file read: CR LF, no end mark.
    EXPECT_EQ(read_host_file(recovery), "HELLOfirst\r\nsecond\r\n") << tail;
    EXPECT_NE(o.output.find("stopped by "), std::string::npos) << tail;
    EXPECT_NE(o.output.find(recovery.string()), std::string::npos) << tail;
  }
  fs::remove_all(dir);
}

std::vector<Stop> stops() {
  std::vector<Stop> all;
  for (int sig : {SIGHUP, SIGTERM, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGXCPU, SIGXFSZ,
                  SIGVTALRM, SIGPROF, SIGPOLL, SIGPWR, SIGRTMIN, SIGRTMAX}) {
    all.push_back({sig, false});
  }
  for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) all.push_back({sig, true});
  return all;
}

INSTANTIATE_TEST_SUITE_P(All, Signals, testing::ValuesIn(stops()),
                         [](const testing::TestParamInfo<Stop>& info) { return signal_name(info.param.sig); });

// A directory given as the file, typed into, Q S: back on the normal screen the line names
// the recovery file, which holds the text; the exit status tells.
TEST(QuitWithS, NamesTheRecoveryFileOfABufferThatCannotBeSaved) {
  const fs::path dir = temporary_directory();
  ASSERT_FALSE(dir.empty());
  fs::create_directory(dir / "proj");
  const Outcome o = run_in_terminal(dir, "proj", {{"AD'", "\x1b"}, {"MODE", "iHELLO\x1b"}, {"HELLO", ""},
                                                  {"COMMAND", "Q"}, {"QUIT?", "S\r"}});
  EXPECT_EQ(o.status, app::status_recovered) << end_of(o.output);
  const fs::path recovery = dir / "state" / "merivex" / app::recovery_file_name((dir / "proj").string());
  EXPECT_EQ(read_host_file(recovery), "HELLO\n");  // a new file's form: LF
  const std::string line = (dir / "proj").string() + " was not saved (it could not be opened as a file); its text is in " +
                           recovery.string();
  const std::size_t at = o.output.find(line);
  ASSERT_NE(at, std::string::npos) << end_of(o.output);
  EXPECT_GT(at, o.output.rfind("\x1b[?1049l"));
  EXPECT_TRUE(fs::is_directory(dir / "proj"));
  fs::remove_all(dir);
}

}  // namespace
