// Signal handlers may only use async-signal-safe calls: write, pwrite, tcsetattr, signal, raise.
#include "host/terminal_guard.hpp"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "host/write_behind.hpp"

namespace host::terminal_guard {
namespace {

// Mutable state shared with the signal handlers; it can live nowhere else.
struct Shared {
  int in_fd = -1;
  int out_fd = -1;
  int wake_fd = -1;
  termios saved{};
  char restore[256] = {};
  std::size_t restore_size = 0;
  volatile sig_atomic_t armed = 0;
  volatile sig_atomic_t resized = 0;
  volatile sig_atomic_t continued = 0;
  volatile sig_atomic_t defer = 0;
  volatile sig_atomic_t termination = 0;
  bool installed = false;
  std::terminate_handler previous_terminate = nullptr;
};
Shared shared;

// Faults: the program cannot go on, so the terminal is restored from the handler.
constexpr int fault_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
// Every other signal whose default action ends the process (the real-time ones besides):
// deferred while the program can save its work, else the terminal restored and the default.
constexpr int termination_signals[] = {SIGHUP,  SIGTERM, SIGINT,    SIGQUIT, SIGUSR1, SIGUSR2,
                                       SIGALRM, SIGPIPE, SIGXCPU,   SIGXFSZ, SIGVTALRM, SIGPROF,
                                       SIGPOLL, SIGPWR,  SIGSTKFLT};

void write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

void wake() {
  if (shared.wake_fd < 0) return;
  int saved_errno = errno;
  char b = 1;
  [[maybe_unused]] ssize_t n = ::write(shared.wake_fd, &b, 1);
  errno = saved_errno;
}

void on_fatal(int sig) {
  write_behind::flush_all();
  restore();
  ::signal(sig, SIG_DFL);
  ::raise(sig);  // delivered when the handler returns (or at once for a fault)
}

// SIGPIPE and SIGXFSZ that the kernel sends for one of the program's own writes (a pipe with
// no reader, a file over the size limit): that write fails with EPIPE or EFBIG, which its
// caller reports; only the same signals sent from outside stop the program.
bool own_write_failed(int sig, const siginfo_t* info) {
  return (sig == SIGPIPE || sig == SIGXFSZ) && info != nullptr && info->si_code == SI_USER &&
         info->si_pid == ::getpid();
}

void on_termination(int sig, siginfo_t* info, void*) {
  if (own_write_failed(sig, info)) return;
  if (shared.defer) {
    if (shared.termination == 0) shared.termination = sig;
    wake();
    return;
  }
  on_fatal(sig);
}

void on_stop(int) {
  int saved_errno = errno;
  restore();
  ::raise(SIGSTOP);  // SIGTSTP raised again would be discarded in an orphaned process group
  errno = saved_errno;
}

void on_continue(int) {
  shared.continued = 1;
  wake();
}

void on_resize(int) {
  shared.resized = 1;
  wake();
}

void handle(int sig, void (*handler)(int), int flags) {
  struct sigaction sa{};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  ::sigaction(sig, &sa, nullptr);
}

void on_terminate() {
  write_behind::flush_all();
  restore();
  if (shared.previous_terminate) shared.previous_terminate();
  std::abort();
}

void at_exit() {
  write_behind::flush_all();
  restore();
}

void handle_termination(int sig) {
  struct sigaction sa{};
  sa.sa_sigaction = on_termination;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART | SA_SIGINFO;
  ::sigaction(sig, &sa, nullptr);
}

void install_handlers() {
  for (int sig : fault_signals) handle(sig, on_fatal, SA_RESTART);
  for (int sig : termination_signals) handle_termination(sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) handle_termination(sig);
  std::atexit(at_exit);
  shared.previous_terminate = std::set_terminate(on_terminate);
  shared.installed = true;
}

}  // namespace

void install(int in_fd, int out_fd, const termios& saved, std::string_view restore_bytes,
             int wake_fd) {
  shared.in_fd = in_fd;
  shared.out_fd = out_fd;
  shared.wake_fd = wake_fd;
  shared.saved = saved;
  shared.restore_size = std::min(restore_bytes.size(), sizeof shared.restore - 1);
  std::memcpy(shared.restore, restore_bytes.data(), shared.restore_size);
  if (!shared.installed) install_handlers();
  handle(SIGTSTP, on_stop, SA_RESTART);
  handle(SIGCONT, on_continue, SA_RESTART);
  handle(SIGWINCH, on_resize, SA_RESTART);
  shared.armed = 1;
}

void rearm(const termios& saved) {
  shared.saved = saved;
  shared.armed = 1;
}

void restore() {
  if (!shared.armed) return;
  shared.armed = 0;
  int saved_errno = errno;
  write_all(shared.out_fd, shared.restore, shared.restore_size);
  ::tcsetattr(shared.in_fd, TCSAFLUSH, &shared.saved);
  errno = saved_errno;
}

bool armed() { return shared.armed != 0; }

void uninstall() {
  shared.armed = 0;
  shared.wake_fd = -1;
  for (int sig : {SIGTSTP, SIGCONT, SIGWINCH}) ::signal(sig, SIG_DFL);
}

bool take_resized() {
  bool was = shared.resized != 0;
  shared.resized = 0;
  return was;
}

bool take_continued() {
  bool was = shared.continued != 0;
  shared.continued = 0;
  return was;
}

void defer_termination(bool on) { shared.defer = on ? 1 : 0; }
bool termination_requested() { return shared.termination != 0; }
int termination_signal() { return shared.termination; }

}  // namespace host::terminal_guard
