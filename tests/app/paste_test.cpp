// The whole program on a pseudo-terminal: a bracketed paste of 200 KB typed into a new file
// goes in whole and is saved with Q S.
#include <gtest/gtest.h>
#include <fcntl.h>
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

#include "app/common/run_editor.hpp"
#include "console/pc/pc_build_values.hpp"
#include "console/pc/pc_console.hpp"

namespace {

namespace fs = std::filesystem;

[[noreturn]] void run_editor_child(const fs::path& dir) {
  ::setenv("XDG_STATE_HOME", (dir / "state").c_str(), 1);
  if (::chdir(dir.c_str()) != 0) _exit(100);
  const app::ProgramBuild build{machine::MachineKind::pc, console::pc::build_values(),
                                app::make_console<console::pc::PcConsole>};
  _exit(app::run_program({"--settings", (dir / "keys.fnc").string(), "--line-ends", "lf",
                          "pasted.txt"}, build));
}

// Sends `input` and ESC once the status line is drawn, and Q S RETURN once COMMAND mode is
// shown again (so that ESC never arrives together with Q, which would make Alt+Q); answers
// the terminal's queries; returns the exit status.
int paste_and_save(const fs::path& dir, const std::string& input) {
  winsize ws{25, 80, 0, 0};
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
  if (pid == 0) run_editor_child(dir);
  ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
  std::string output, pending;
  std::size_t answered = 0, pasted_at = std::string::npos;
  bool quit_sent = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(100);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd fd{master, static_cast<short>(POLLIN | (pending.empty() ? 0 : POLLOUT)), 0};
    ::poll(&fd, 1, 10);
    char buf[4096];
    const ssize_t n = (fd.revents & POLLIN) != 0 ? ::read(master, buf, sizeof buf) : 0;
    if (n > 0) output.append(buf, static_cast<std::size_t>(n));
    for (std::size_t at; (at = output.find("\x1b[c", answered)) != std::string::npos; answered = at + 3)
      pending.insert(0, "\x1b[?62;c");
    if (pasted_at == std::string::npos && output.find("MODE") != std::string::npos) {
      pasted_at = output.size();
      pending += input + "\x1b";
    }
    if (!quit_sent && pasted_at != std::string::npos &&
        output.find("COMMAND", pasted_at) != std::string::npos) {
      quit_sent = true;
      pending += "QS\r";
    }
    if (!pending.empty()) {
      const ssize_t w = ::write(master, pending.data(), std::min<std::size_t>(pending.size(), 4096));
      if (w > 0) pending.erase(0, static_cast<std::size_t>(w));
    }
    int wstatus = 0;
    if (::waitpid(pid, &wstatus, WNOHANG) == pid) {
      ::close(master);
      return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    }
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  ::close(master);
  return -1;
}

// 200 KB; with the sanitizers, whose editor takes some ten times longer a key, 80 KB: still
// more than the 64 KiB a paste was once cut to.
#ifdef __SANITIZE_ADDRESS__
constexpr std::size_t paste_bytes = 80 * 1024;
#else
constexpr std::size_t paste_bytes = 200 * 1024;
#endif

TEST(Paste, TwoHundredKilobytesGoInWhole) {
  std::string pattern = (fs::temp_directory_path() / "pXXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path dir = fs::canonical(pattern);
  std::string pasted;
  for (int n = 0; pasted.size() < paste_bytes; ++n)
    pasted += "line " + std::to_string(n) + " " + std::string(60 + n % 30, 'a' + n % 26) + "\n";
  // I: INSERT mode; RETURN there opens a new line below, so the lines arrive as pasted.
  EXPECT_EQ(paste_and_save(dir, "I\x1b[200~" + pasted + "\x1b[201~"), 0);
  std::ifstream in(dir / "pasted.txt", std::ios::binary);
  std::ostringstream saved;
  saved << in.rdbuf();
  EXPECT_EQ(saved.str().size(), pasted.size() + 1);  // the empty line RETURN opened last
  EXPECT_TRUE(saved.str() == pasted + "\n") << "the saved text differs from the paste";
  fs::remove_all(dir);
}

}  // namespace
