// A private print scheduler for tests: its own cupsd, reached through a Unix socket in a
// temporary folder, with a PDF queue whose files land in that folder. The system's own print
// configuration is neither read nor changed: the scheduler runs in a mount namespace of its
// own in which the temporary folder stands in for /etc/cups (the PDF backend reads its
// settings from there alone). Needs root; start() says why it cannot run otherwise.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace print_test {

// A finished command: exit status (-1 when killed or not run) and stdout with stderr.
struct CommandResult {
  int status = -1;
  std::string output;
};

// Runs `args` (args[0] looked up in PATH) with stdin from /dev/null, killing it after
// `timeout_ms`.
CommandResult run_command(const std::vector<std::string>& args, int timeout_ms = 10000);

// The full path of program `name` in PATH or an sbin folder, or "" when there is none.
std::string find_program(const std::string& name);

class PrintScheduler {
 public:
  PrintScheduler();
  ~PrintScheduler();  // stops the scheduler and its jobs, removes the folder
  PrintScheduler(const PrintScheduler&) = delete;
  PrintScheduler& operator=(const PrintScheduler&) = delete;

  // Starts the scheduler and points the client commands of this process at it (CUPS_SERVER
  // and friends, restored on destruction). Empty when it runs; otherwise why it cannot.
  std::string start();
  // Adds a PDF queue `name`: accepting and enabled when `enabled`, else as lpadmin leaves a
  // new queue (stopped, rejecting jobs). Empty on success, else lpadmin's complaint.
  std::string add_pdf_queue(const std::string& name, bool enabled);
  // Runs an administration command (lpadmin, cupsreject, ...) against this scheduler.
  CommandResult admin(const std::string& program, const std::vector<std::string>& args);

  // Waits up to `timeout_ms` until `count` PDF files are complete in the output folder (no
  // job left pending); returns them sorted by name, or fewer when time ran out.
  std::vector<std::filesystem::path> wait_for_pdfs(std::size_t count, int timeout_ms);
  // The document of job `job_id` (1 for the first) as the scheduler received it: "" when
  // there is none. (The scheduler keeps the documents of finished jobs.)
  std::string job_document(int job_id) const;
  // The scheduler's log, for failure messages.
  std::string log() const;

 private:
  void write_configuration() const;
  pid_t spawn_scheduler() const;
  void point_clients_here();
  bool wait_until_answering(int timeout_ms, int& ended_status);
  std::vector<std::filesystem::path> pdfs() const;
  void stop();

  std::filesystem::path dir_;
  pid_t pid_ = -1;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_environment_;
};

}  // namespace print_test
