/*
 * Notes what happens to the editor's buffers and collects what the user is to be told. Opened
 * files queue up as DOS paths until name_earlier_recoveries empties the queue and looks for their
 * recovery files. A dropped buffer, or a stop of the whole program, goes through the recovery
 * functions, and add_report folds the outcome into the shared lines and flags. final_status reads
 * those flags at the end, so it belongs after the last report.
 */
#include "app/common/safekeeping.hpp"

#include <signal.h>
#include <string.h>

#include <algorithm>
#include <utility>

#include "app/common/recovery.hpp"
#include "app/common/recovery_list.hpp"

namespace app {
namespace {

void add_report(Safekeeping& keeping, const RecoveryReport& report) {
  // The flags below only ever go from false to true, so a later successful save does not hide an
  // earlier loss.
  for (const std::string& line : report.lines) keeping.lines.push_back(keeping.program_name + ": " + line);
  keeping.recovered = keeping.recovered || !report.saved.empty();
  keeping.lost = keeping.lost || !report.failures.empty();
}

// A path as a shell word: as it is when it holds only plain characters, else in quotes.
std::string shell_word(const std::string& path) {
  // An empty path is not plain: it becomes '' and still counts as one word for the shell.
  const bool plain = !path.empty() && std::all_of(path.begin(), path.end(), [](unsigned char c) {
    return std::isalnum(c) != 0 || std::string_view("/._-+%,:@=").find(static_cast<char>(c)) != std::string_view::npos;
  });
  if (plain) return path;
  std::string word = "'";
  // A quote cannot stand inside single quotes, so each one closes the word, adds an escaped quote
  // and opens it again: it's.c becomes 'it'\''s.c'.
  for (char c : path) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}

// Once per file: the newest recovery file found for it, and how to compare the two.
void name_earlier_recovery(const std::string& file, Safekeeping& keeping) {
  const std::vector<RecoveryFile> found = recovery_files_of(file, keeping.places);
  // The order of the two tests matters: a file without recovery files is not entered in
  // named_files, so it can still be named later.
  if (found.empty() || !keeping.named_files.insert(file).second) return;
  std::string line = keeping.program_name + ": " + file + " has a recovery file from an earlier run, " +
                     found[0].path.string() + "; compare them with: diff " + shell_word(file) + " " +
                     shell_word(found[0].path.string());
  if (found.size() > 1) {
    line += " (" + std::to_string(found.size() - 1) + " older: " + keeping.program_name + " --recovered)";
  }
  keeping.lines.push_back(line);
}

}  // namespace

void name_earlier_recoveries(const core::Editor& e, Safekeeping& keeping) {
  // Exchanging empties the queue before the loop starts, so a second call looks only for files
  // opened since.
  for (const std::string& dos_path : std::exchange(keeping.opened, {}))
    name_earlier_recovery(host_path_of_dos_path(e, dos_path), keeping);
}

void watch_buffers(core::Editor& e, Safekeeping& keeping) {
  e.hooks.opened = [&keeping](const core::Editor& editor, int buffer) {
    keeping.opened.push_back(buffer_dos_path(editor, buffer));
  };
  e.hooks.dropping = [&keeping](const core::Editor& editor, int buffer) {
    name_earlier_recoveries(editor, keeping);
    RecoveryReport report;
    save_buffer(editor, buffer, keeping.places, report);
    add_report(keeping, report);
    // Its line names the recovery file already, should the file be opened again.
    keeping.named_files.insert(buffer_host_path(editor, buffer));
  };
}

int stop_with_recovery(const core::Editor& e, Safekeeping& keeping, int signal) {
  name_earlier_recoveries(e, keeping);
  const RecoveryReport report = save_changed_buffers(e, keeping.places);
  const std::string reason = signal != 0 ? "stopped by " + signal_name(signal) : "the terminal closed";
  // The summary goes in ahead of the report's own lines, which add_report appends next.
  keeping.lines.push_back(keeping.program_name + ": " + recovery_message(reason, report));
  add_report(keeping, report);
  // The shell's convention for a death by signal: SIGTERM, 15, gives 143.
  return signal != 0 ? 128 + signal : 1;
}

int final_status(int status, const Safekeeping& keeping) {
  // The editor's own failure comes first, then lost text, then recovered text; a run with both a
  // loss and a recovery ends with status_text_lost.
  if (status != 0) return status;
  if (keeping.lost) return status_text_lost;
  return keeping.recovered ? status_recovered : 0;
}

std::string signal_name(int signal) {
  // The C library gives the name without its prefix, "HUP" for SIGHUP, and null for a number it
  // does not know.
  const char* abbreviation = ::sigabbrev_np(signal);
  if (abbreviation == nullptr) return "signal " + std::to_string(signal);
  return std::string("SIG") + abbreviation;
}

}  // namespace app
