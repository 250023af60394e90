// Recovery files: when the program is told to stop (SIGHUP, SIGTERM) or its terminal goes
// away, the text of every open buffer changed since its last read or write is saved under the
// user's state directory, so that nothing typed is lost. The buffers' own files are never
// touched. Each recovery file holds the buffer's lines as a save of the buffer would write
// them (its line ends, end mark and characters, as --line-ends and --charset decided for
// it), so it can be copied over the original or opened in the editor as it is.
//
// Files are created 0600 in a 0700 directory (they hold the user's text), written to a
// temporary name, synced and renamed into place; an existing recovery file is never replaced
// (the next free name NAME.1, NAME.2, ... is taken instead).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/editor.hpp"

namespace app {

// $XDG_STATE_HOME/merivex when that is an absolute path, else $HOME/.local/state/merivex;
// empty when neither can be formed.
std::filesystem::path recovery_directory(const std::string& state_home, const std::string& home);

// The file name for the recovery of host file `host_path`: the path with "%" written "%25"
// and "/" written "%2F" (so distinct paths get distinct names). A name that would be longer
// than a file name may be keeps its last part behind a hash of the whole path.
std::string recovery_file_name(const std::string& host_path);

// The names a recovery file of `name` may take, n = 0 .. most_recovery_names - 1: NAME, then
// NAME.1, NAME.2, ... when the earlier ones are taken.
constexpr int most_recovery_names = 100;
std::string numbered_recovery_name(const std::string& name, int n);

// The host file that buffer `buffer` (0 primary, 1 alternate) stands for, as the machine maps
// its drive, path and file name; the DOS path "D:\PATH\NAME" when the machine cannot map it.
std::string buffer_host_path(const core::Editor& e, int buffer);
// The buffer's file as a full DOS path "D:\PATH\NAME".
std::string buffer_dos_path(const core::Editor& e, int buffer);
// The host file a full DOS path stands for, as the machine maps it now; the path itself when
// the machine cannot map it.
std::string host_path_of_dos_path(const core::Editor& e, const std::string& dos_path);

// The buffer whose line map `line_map` holds: the current one, except while the alternate
// buffer is being opened (current, but its name still being asked for), when line_map still
// holds the primary buffer's and the saved line map nothing yet.
int line_map_owner(const core::Editor& e);

// The lines of buffer `buffer`, from `line_map` (see line_map_owner) or the saved line map.
// Raises core::RunError when the line store cannot give them.
std::vector<std::string> buffer_lines(const core::Editor& e, int buffer);

// The places recovery files go, in order: recovery_directory, then $HOME/merivex-recovery,
// then merivex-UID in the temporary folder ($TMPDIR when absolute, else /tmp). A buffer whose
// file cannot be written in one place goes to the next.
std::vector<std::filesystem::path> recovery_places(const std::string& state_home, const std::string& home,
                                                   const std::string& temporary);

struct RecoveryReport {
  std::vector<std::string> saved;     // host paths of the recovery files written
  std::vector<std::string> failures;  // one short text per buffer whose text could not be kept
  std::vector<std::string> lines;     // one line per buffer for stderr: its file, why it was
                                      // not saved, and where its text is (or that it is lost)
};

// Writes buffer `buffer` (0 or 1) to a recovery file in the first of `places` that takes it
// (each created owner-only when missing) and adds the outcome to `report`.
void save_buffer(const core::Editor& e, int buffer, const std::vector<std::filesystem::path>& places,
                 RecoveryReport& report);

// save_buffer for every open buffer whose `changed` flag is set.
RecoveryReport save_changed_buffers(const core::Editor& e, const std::vector<std::filesystem::path>& places);

// The first line for stderr, before report.lines: why the program stopped (`reason`), and
// that nothing needed saving when so.
std::string recovery_message(const std::string& reason, const RecoveryReport& report);

}  // namespace app
