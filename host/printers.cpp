// Child programs get their input from a file and their output sent to /dev/null (or to a
// pipe we read), so nothing they print reaches the editor's screen.
#include "host/printers.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "host/cp437.hpp"
#include "host/fd_io.hpp"
#include "host/utf8.hpp"

namespace host {
namespace {

constexpr int lpstat_timeout_ms = 5000;  // a print server that does not answer is not ready

// Our environment with LC_ALL=C, so that lpstat answers in English whatever the user's
// locale: its answers are parsed.
std::vector<std::string> c_locale_environment() {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::string_view(*e).substr(0, 7) != "LC_ALL=") env.emplace_back(*e);
  }
  env.emplace_back("LC_ALL=C");
  return env;
}

std::vector<char*> pointers_to(const std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (const std::string& s : strings) pointers.push_back(const_cast<char*>(s.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// Runs `args` with stdin from `input_fd` (or /dev/null when negative), stdout into
// `output_fd` (or /dev/null), stderr to /dev/null, and the environment `env` (ours when
// null). Returns the child's pid, or -1. posix_spawnp rather than fork: the editor has
// threads running, and a forked copy of them may hold locks that nothing will release.
pid_t spawn(const std::vector<std::string>& args, int input_fd, int output_fd,
            const std::vector<std::string>* env = nullptr) {
  std::vector<char*> argv = pointers_to(args);
  std::vector<char*> envp = env != nullptr ? pointers_to(*env) : std::vector<char*>{};
  posix_spawn_file_actions_t actions;
  if (::posix_spawn_file_actions_init(&actions) != 0) return -1;
  ::posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_RDWR, 0);
  ::posix_spawn_file_actions_adddup2(&actions, input_fd >= 0 ? input_fd : 2, 0);
  ::posix_spawn_file_actions_adddup2(&actions, output_fd >= 0 ? output_fd : 2, 1);
  pid_t pid = -1;
  const int error = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(),
                                   env != nullptr ? envp.data() : environ);
  ::posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? pid : -1;
}

int wait_for(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Output of a short-lived command (in the C locale), and whether it exited with status 0.
bool run_for_output(const std::vector<std::string>& args, std::string& output) {
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return false;
  const std::vector<std::string> env = c_locale_environment();
  pid_t pid = spawn(args, -1, pipe_fds[1], &env);
  ::close(pipe_fds[1]);
  if (pid < 0) {
    ::close(pipe_fds[0]);
    return false;
  }
  bool timed_out = false;
  char buffer[1024];
  for (;;) {
    pollfd p{pipe_fds[0], POLLIN, 0};
    if (::poll(&p, 1, lpstat_timeout_ms) <= 0) {
      timed_out = true;
      break;
    }
    ssize_t n = ::read(pipe_fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    if (output.size() < 65536) output.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipe_fds[0]);
  if (timed_out) ::kill(pid, SIGKILL);
  return wait_for(pid) == 0 && !timed_out;
}

// The destination `lpstat -d` names as the system default, or "".
std::string default_destination(const std::string& lpstat) {
  std::string out;
  if (!run_for_output({lpstat, "-d"}, out)) return "";
  auto colon = out.find(": ");
  if (colon == std::string::npos) return "";
  std::string name = out.substr(colon + 2);
  while (!name.empty() && (name.back() == '\n' || name.back() == ' ')) name.pop_back();
  return name;
}

}  // namespace

FilePrinter::FilePrinter(std::string path) : path_(std::move(path)) {}

FilePrinter::~FilePrinter() { flush(); }

bool FilePrinter::ready() {
  int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

void FilePrinter::write(std::uint8_t byte) {
  pending_ += static_cast<char>(byte);
  if (pending_.size() >= 4096) flush();
}

void FilePrinter::end_job() { flush(); }

bool FilePrinter::flush() {
  if (pending_.empty()) return true;
  int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = write_all(fd, pending_) == WriteResult::done;
  ::close(fd);
  if (ok) pending_.clear();
  return ok;
}

std::string printable_utf8(const std::string& bytes, bool utf8_text) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    auto b = static_cast<std::uint8_t>(bytes[i]);
    if (b == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    std::size_t end = i;
    if (utf8_text && b >= 0x80 && next_utf8_character(bytes, end)) {
      out.append(bytes, i, end - i);
      i = end - 1;
    } else if (b == '\n' || b == '\r' || b == '\t' || b == '\f') {
      out += static_cast<char>(b);
    } else {
      out += cp437_utf8(b);
    }
  }
  // The line end after a job's last form feed would start a blank page of its own on a
  // spooled printer, so the job ends at that form feed.
  std::size_t last = out.find_last_not_of("\r\n");
  if (last != std::string::npos && out[last] == '\f') out.erase(last + 1);
  return out;
}

QueuePrinter::QueuePrinter(std::string name, std::string lp, std::string lpstat)
    : name_(std::move(name)), lp_(std::move(lp)), lpstat_(std::move(lpstat)) {}

bool QueuePrinter::ready() {
  std::string destination = name_ == "default" ? default_destination(lpstat_) : name_;
  if (destination.empty()) return false;
  std::string out;
  if (!run_for_output({lpstat_, "-a", destination}, out)) return false;
  // "NAME accepting requests since ..." (or "... not accepting requests ...").
  return out.rfind(destination + " accepting requests", 0) == 0;
}

void QueuePrinter::write(std::uint8_t byte) { job_ += static_cast<char>(byte); }

void QueuePrinter::end_job() {
  if (job_.empty()) return;
  std::string text = printable_utf8(job_, utf8_text_);
  job_.clear();
  int fd = ::memfd_create("merivex-print-job", MFD_CLOEXEC);  // a file only lp will read
  if (fd < 0) return;
  bool written = write_all(fd, text) == WriteResult::done && ::lseek(fd, 0, SEEK_SET) == 0;
  std::vector<std::string> args{lp_};
  if (name_ != "default") args.insert(args.end(), {"-d", name_});
  pid_t pid = written ? spawn(args, fd, -1) : -1;
  ::close(fd);
  if (pid > 0) wait_for(pid);
}

}  // namespace host
