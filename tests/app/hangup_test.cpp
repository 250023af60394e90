// The whole program on a pseudo-terminal, stopped by SIGHUP or SIGTERM after typing: the
// typed text is in the recovery file, the file itself unchanged, the exit status 128 + signal.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/common/recovery.hpp"
#include "app/common/run_editor.hpp"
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

[[noreturn]] void run_editor_child(const fs::path& dir) {
  ::setenv("XDG_STATE_HOME", (dir / "state").c_str(), 1);
  if (::chdir(dir.c_str()) != 0) _exit(100);
  const app::ProgramBuild build{machine::MachineKind::pc, console::pc::build_values(),
                                app::make_console<console::pc::PcConsole>};
  _exit(app::run_program({"--settings", (dir / "keys.fnc").string(), "--line-ends", "dos", "--charset", "cp437",
                          "notes.txt"},
                         build));
}

struct Outcome {
  int status = -1;     // exit status, -1 when it did not exit normally
  std::string output;  // everything written to the terminal, stderr included
};

// Types "iHELLO" once the status line is drawn, sends `sig` once it is shown, answers the
// terminal queries, and collects the output until the program ends.
Outcome type_and_signal(const fs::path& dir, int sig) {
  winsize ws{25, 80, 0, 0};
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
  if (pid == 0) run_editor_child(dir);
  Outcome o;
  std::size_t answered = 0;
  bool typed = false, signalled = false;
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
    if (!typed && o.output.find("MODE") != std::string::npos) {
      typed = ::write(master, "iHELLO", 6) == 6;
    } else if (typed && !signalled && o.output.find("HELLO") != std::string::npos) {
      signalled = ::kill(pid, sig) == 0;
    }
    int wstatus = 0;
    if (::waitpid(pid, &wstatus, WNOHANG) == pid) {
      o.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
      while (::read(master, buf, sizeof buf) > 0) o.output.append(buf);
      ::close(master);
      return o;
    }
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  ::close(master);
  return o;
}

TEST(Hangup, SavesTheTypedTextAndExitsWith128PlusTheSignal) {
  for (int sig : {SIGHUP, SIGTERM}) {
    // A valid DOS name: a long one would reach the editor as an alias like MERIVE~1, which
    // another test's directory of a similar name may take over while this one runs.
    std::string pattern = (fs::temp_directory_path() / "mXXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path dir = fs::canonical(pattern);
    std::ofstream(dir / "notes.txt", std::ios::binary) << original;

    const Outcome o = type_and_signal(dir, sig);
    EXPECT_EQ(o.status, 128 + sig) << o.output;
    const fs::path recovery = dir / "state" / "merivex" / app::recovery_file_name((dir / "notes.txt").string());
    EXPECT_EQ(read_host_file(recovery).substr(0, 22), "HELLOfirst\r\nsecond\r\n\x1A\x1A")
        << testing::PrintToString(o.output.substr(o.output.size() > 400 ? o.output.size() - 400 : 0));
    EXPECT_EQ(read_host_file(dir / "notes.txt"), original);
    EXPECT_NE(o.output.find("stopped by SIG"), std::string::npos) << o.output;
    EXPECT_NE(o.output.find(recovery.string()), std::string::npos);
    fs::remove_all(dir);
  }
}

}  // namespace
