// SIGPIPE and SIGXFSZ: the kernel's for the program's own write only make that write fail;
// the same signal sent by another process stops the program as the other signals do.
#include "host/terminal_guard.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

// The failure of each step, as the child's exit status.
enum Step { done = 0, no_failure = 10, stopped = 11, not_deferred = 12 };

// In the child: its own write makes the signal, then the parent sends it (after `ready`).
[[noreturn]] void child(int sig, int ready) {
  const int null_fd = ::open("/dev/null", O_RDWR);
  host::terminal_guard::install(null_fd, null_fd, termios{}, "", -1);
  host::terminal_guard::defer_termination(true);
  int result = 0;
  if (sig == SIGPIPE) {
    int fds[2];
    if (::pipe(fds) != 0) _exit(1);
    ::close(fds[0]);
    result = static_cast<int>(::write(fds[1], "x", 1));
  } else {
    const rlimit small{1, 1};
    ::setrlimit(RLIMIT_FSIZE, &small);
    char name[] = "/tmp/merivex-guard-XXXXXX";
    const int fd = ::mkstemp(name);
    ::unlink(name);
    result = static_cast<int>(::write(fd, "xy", 2) == 1 ? ::write(fd, "z", 1) : -2);
  }
  if (result >= 0 || errno != (sig == SIGPIPE ? EPIPE : EFBIG)) _exit(no_failure);
  if (host::terminal_guard::termination_requested()) _exit(stopped);
  [[maybe_unused]] ssize_t n = ::write(ready, "r", 1);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!host::terminal_guard::termination_requested() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  _exit(host::terminal_guard::termination_signal() == sig ? done : not_deferred);
}

TEST(TerminalGuard, OwnBrokenWritesFailButTheSameSignalFromOutsideStops) {
  for (int sig : {SIGPIPE, SIGXFSZ}) {
    SCOPED_TRACE(sig);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t pid = ::fork();
    if (pid == 0) child(sig, ready[1]);
    ::close(ready[1]);
    char byte = 0;
    if (::read(ready[0], &byte, 1) == 1) ::kill(pid, sig);
    ::close(ready[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), done);
  }
}

}  // namespace
