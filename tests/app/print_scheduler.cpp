/*
 * Runs a private CUPS scheduler for tests and lets them read back what was printed. The
 * constructor makes a temporary folder for configuration, socket, spool, logs and output; start()
 * fills it, forks the daemon, points client programs at its socket through environment variables
 * and waits for an answer. Queues and jobs are then handled by running CUPS commands, which
 * inherit that environment. The folder and pid_ are shared by the methods: pid_ is positive only
 * while there is a child to stop and reap. The destructor undoes all this.
 */
#include "tests/app/print_scheduler.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

// Handed to each spawned command, so the variables set by point_clients_here() reach it.
extern char** environ;

namespace print_test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Where a Debian-like system keeps the scheduler's programs and the PDF queue's pieces.
constexpr std::array<const char*, 2> server_bin_folders{"/usr/lib/cups", "/usr/libexec/cups"};
constexpr std::array<const char*, 2> pdf_ppd_files{"/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd",
                                                    "/usr/share/cups/model/CUPS-PDF_opt.ppd"};
constexpr const char* system_config_folder = "/etc/cups";

// Exit statuses of the scheduler's child when it cannot set up its mount namespace.
// Columns: status, what failed.
struct SetupFailure {
  int status;
  const char* what;
};
// The numbers must match the _exit calls in spawn_scheduler(); start() turns a status back into
// its text here.
constexpr std::array<SetupFailure, 4> setup_failures{{
    {90, "cannot make a mount namespace"},
    {91, "cannot make the mounts private"},
    {92, "cannot put the private folder over /etc/cups"},
    {93, "cannot start cupsd"},
}};

std::string first_existing(const auto& candidates) {
  for (const char* c : candidates) {
    if (fs::exists(c)) return c;
  }
  return "";
}

// A folder counts only if it holds the cups-pdf backend, so "" means that the backend is missing,
// even where CUPS itself is installed.
std::string server_bin() {
  for (const char* folder : server_bin_folders) {
    if (fs::exists(fs::path(folder) / "backend" / "cups-pdf")) return folder;
  }
  return "";
}

void write_text(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

// A file that cannot be opened reads as "", so log() works before the scheduler has written
// anything.
std::string read_text(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Reads the child's output until it closes or `deadline` passes; false on time-out.
bool read_until(int fd, Clock::time_point deadline, std::string& output) {
  for (;;) {
    // The time left is worked out anew each round, so a child that keeps writing cannot stretch
    // the total past the deadline.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    // A time-out or an interrupted poll goes back to the deadline check.
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[4096];
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    // End of file and a read error both count as closed.
    if (n <= 0) return true;
    output.append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace

// Output and error text share one pipe and arrive mixed in result.output. result.status is set
// only when the command closed its output in time and exited normally; otherwise it keeps its
// initial value, with the output read so far.
CommandResult run_command(const std::vector<std::string>& args, int timeout_ms) {
  CommandResult result;
  int pipe_fds[2];
  // Close-on-exec keeps both original ends out of the child; the copies made by dup2 as its
  // descriptors 1 and 2 stay open.
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 2);
  std::vector<char*> argv;
  // The pointers borrow from args, which outlives the spawn; posix_spawnp does not change the
  // strings.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const bool spawned = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_fds[1]);
  // The parent's write end had to be closed first: while it is open, read_until would never see
  // end of file.
  if (spawned) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    const bool finished = read_until(pipe_fds[0], deadline, result.output);
    // Without the kill, waitpid could block for as long as a hanging command runs.
    if (!finished) ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (finished && WIFEXITED(status)) result.status = WEXITSTATUS(status);
  }
  ::close(pipe_fds[0]);
  return result;
}

std::string find_program(const std::string& name) {
  std::string folders = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  // The scheduler and its admin commands usually live in sbin folders, which an ordinary PATH may
  // lack. They come last, so PATH wins.
  folders += ":/usr/sbin:/sbin:/usr/local/sbin";
  std::istringstream in(folders);
  for (std::string folder; std::getline(in, folder, ':');) {
    // An empty PATH entry stands for the current directory.
    const fs::path candidate = fs::path(folder.empty() ? "." : folder) / name;
    // Folders can pass the X_OK test too, hence the check for a regular file.
    if (::access(candidate.c_str(), X_OK) == 0 && fs::is_regular_file(candidate)) return candidate;
  }
  return "";
}

PrintScheduler::PrintScheduler() {
  // Short: the socket's path must fit a Unix socket address.
  std::string pattern = "/tmp/mvq-XXXXXX";
  // On failure dir_ stays empty, which start() reports and the destructor checks before deleting.
  if (::mkdtemp(pattern.data()) != nullptr) dir_ = pattern;
}

PrintScheduler::~PrintScheduler() {
  // The scheduler must end before its folder is deleted, as it still writes there.
  stop();
  for (const auto& [name, value] : saved_environment_) {
    // No value means that the variable was unset before, which differs from set but empty.
    if (value) {
      ::setenv(name.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }
  std::error_code ignored;
  if (!dir_.empty()) fs::remove_all(dir_, ignored);
}

void PrintScheduler::write_configuration() const {
  const std::string d = dir_.string();
  for (const char* sub : {"spool", "cache", "state", "tmp", "out", "pdfspool", "logs"}) {
    fs::create_directory(dir_ / sub);
  }
  // The scheduler drops to its own user for filters, which must reach these folders.
  ::chmod(d.c_str(), 0755);
  ::chmod((dir_ / "tmp").c_str(), 01777);
  write_text(dir_ / "cups-files.conf",
             "ServerRoot " + d + "\nRequestRoot " + d + "/spool\nCacheDir " + d + "/cache\n"
             "StateDir " + d + "/state\nTempDir " + d + "/tmp\nServerBin " + server_bin() + "\n"
             "ErrorLog " + d + "/logs/error_log\nAccessLog " + d + "/logs/access_log\n"
             "PageLog " + d + "/logs/page_log\nCreateSelfSignedCerts no\n");
  // The scheduler listens only on the socket in our folder. PreserveJobFiles keeps the spooled
  // documents after printing, and job_document() depends on that.
  write_text(dir_ / "cupsd.conf",
             "Listen " + d + "/cups.sock\nPrintcap " + d + "/printcap\nBrowsing No\n"
             "BrowseLocalProtocols none\nPreserveJobFiles Yes\nWebInterface No\n"
             "DefaultAuthType None\nLogLevel info\n"
             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
             "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
  // Read by the PDF backend as /etc/cups/cups-pdf.conf inside the scheduler's namespace.
  write_text(dir_ / "cups-pdf.conf", "Out " + d + "/out\nAnonDirName " + d + "/out\nSpool " + d +
                                         "/pdfspool\nLog " + d + "/logs\nGrp root\n");
}

namespace {

// Why the scheduler cannot run here, or "".
std::string missing_prerequisite() {
  if (::geteuid() != 0) return "needs root: the PDF backend runs only under a scheduler started as root";
  for (const char* program : {"cupsd", "lpadmin", "lp", "lpstat"}) {
    if (find_program(program).empty()) return std::string("no ") + program + " (package cups)";
  }
  if (server_bin().empty()) return "no cups-pdf backend (package printer-driver-cups-pdf)";
  if (first_existing(pdf_ppd_files).empty()) return "no PDF printer description (printer-driver-cups-pdf)";
  if (!fs::is_directory(system_config_folder)) return "no /etc/cups to stand in for";
  return "";
}

}  // namespace

std::string PrintScheduler::start() {
  if (dir_.empty()) return "cannot make a temporary folder";
  if (std::string why = missing_prerequisite(); !why.empty()) return why;
  write_configuration();
  pid_ = spawn_scheduler();
  if (pid_ < 0) return "cannot fork";
  // Called after the fork, so the daemon keeps the original environment, but before the wait,
  // whose lpstat must find our socket.
  point_clients_here();
  int status = 0;
  if (wait_until_answering(10000, status)) return "";
  // status means something only if the child was reaped, which pid_ shows. After a mere time-out
  // the child still runs, and stop() ends it.
  const bool exited = pid_ < 0;
  for (const SetupFailure& f : setup_failures) {
    if (exited && WIFEXITED(status) && WEXITSTATUS(status) == f.status) return f.what;
  }
  return "the scheduler did not answer: " + log();
}

// The child hides the system's /etc/cups behind our folder in a mount namespace of its own,
// made private first so that the bind mount never reaches the system's namespace.
pid_t PrintScheduler::spawn_scheduler() const {
  // All strings are built before the fork, so the child has only system calls left to make before
  // it becomes cupsd.
  const std::string cupsd = find_program("cupsd"), d = dir_.string();
  const std::string conf = d + "/cupsd.conf", files = d + "/cups-files.conf";
  const int log_fd = ::open((dir_ / "logs" / "cupsd.out").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  const pid_t pid = ::fork();
  // The child leads its own process group, so stop() can signal the scheduler and its helpers
  // together. Option -f keeps cupsd in the foreground, and so pid_ remains its pid.
  if (pid == 0) {
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlives the test
    ::dup2(log_fd, 1);
    ::dup2(log_fd, 2);
    if (::unshare(CLONE_NEWNS) != 0) ::_exit(90);
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) ::_exit(91);
    if (::mount(d.c_str(), system_config_folder, nullptr, MS_BIND, nullptr) != 0) ::_exit(92);
    ::execl(cupsd.c_str(), "cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(), nullptr);
    ::_exit(93);
  }
  if (pid > 0) ::setpgid(pid, pid);  // so that stop() finds the group at once
  if (log_fd >= 0) ::close(log_fd);
  return pid;
}

// No client.conf or lpoptions of the system or the user, nor a default queue from them.
void PrintScheduler::point_clients_here() {
  for (const char* name : {"LPDEST", "PRINTER", "CUPS_SERVER", "CUPS_SERVERROOT", "HOME"}) {
    const char* old = std::getenv(name);
    saved_environment_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
    ::unsetenv(name);
  }
  const std::string d = dir_.string();
  ::setenv("CUPS_SERVER", (d + "/cups.sock").c_str(), 1);
  ::setenv("CUPS_SERVERROOT", d.c_str(), 1);
  ::setenv("HOME", d.c_str(), 1);
}

// When the scheduler ends first, its status goes to `ended_status` and pid_ becomes -1: the
// status names the setup step that failed, and stop() must not signal a reaped group.
bool PrintScheduler::wait_until_answering(int timeout_ms, int& ended_status) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  while (Clock::now() < deadline) {
    // 0 means still running; the pid or an error means there is nothing left to wait for.
    if (::waitpid(pid_, &ended_status, WNOHANG) != 0) {
      pid_ = -1;
      return false;
    }
    // The socket is checked first, so no lpstat is spawned before there is something to connect
    // to.
    if (fs::exists(dir_ / "cups.sock") && run_command({"lpstat", "-r"}, 2000).status == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

std::string PrintScheduler::add_pdf_queue(const std::string& name, bool enabled) {
  std::vector<std::string> args{"-p", name};
  // The place matters: after -p, -E enables the queue and lets it accept jobs, while before it
  // lpadmin reads -E as a wish for encryption.
  if (enabled) args.push_back("-E");
  args.insert(args.end(), {"-v", "cups-pdf:/", "-P", first_existing(pdf_ppd_files)});
  CommandResult r = admin("lpadmin", args);
  return r.status == 0 ? "" : "lpadmin failed: " + r.output;
}

CommandResult PrintScheduler::admin(const std::string& program, const std::vector<std::string>& args) {
  // The found path contains a slash, so posix_spawnp does not search PATH again and sbin programs
  // start too.
  std::vector<std::string> all{find_program(program)};
  if (all[0].empty()) return {-1, "no " + program};
  all.insert(all.end(), args.begin(), args.end());
  return run_command(all);
}

std::vector<fs::path> PrintScheduler::pdfs() const {
  std::vector<fs::path> found;
  std::error_code ignored;
  for (const auto& entry : fs::recursive_directory_iterator(dir_ / "out", ignored)) {
    if (entry.path().extension() == ".pdf") found.push_back(entry.path());
  }
  // The order is by path, not by job number.
  std::sort(found.begin(), found.end());
  return found;
}

std::vector<fs::path> PrintScheduler::wait_for_pdfs(std::size_t count, int timeout_ms) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  while (Clock::now() < deadline) {
    // A file is complete once its job has left the list of jobs not yet done.
    if (pdfs().size() >= count && run_command({"lpstat", "-o"}, 2000).output.empty()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // After a time-out this may hold fewer files than count, so callers check the size.
  return pdfs();
}

std::string PrintScheduler::job_document(int job_id) const {
  char name[32];
  // The spool names a job's first document by its number padded to five digits: job 12 is
  // d00012-001.
  std::snprintf(name, sizeof name, "d%05d-001", job_id);
  return read_text(dir_ / "spool" / name);
}

std::string PrintScheduler::log() const {
  std::string text = read_text(dir_ / "logs" / "cupsd.out") + read_text(dir_ / "logs" / "error_log");
  // Only the last 3000 bytes are kept. With 500 bytes of cupsd.out and 4000 of error_log, the
  // first 1500 go, so the newest errors stay.
  return text.size() > 3000 ? text.substr(text.size() - 3000) : text;
}

// SIGTERM lets the scheduler stop its jobs' filters; SIGKILL after 5 s in case it hangs.
void PrintScheduler::stop() {
  // Negating -1 below would signal process 1, and 0 would signal the test's own group.
  if (pid_ <= 0) return;
  ::kill(-pid_, SIGTERM);
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  while (::waitpid(pid_, nullptr, WNOHANG) == 0) {
    if (Clock::now() >= deadline) {
      ::kill(-pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // A second call, such as the destructor's, then does nothing.
  pid_ = -1;
}

}  // namespace print_test
