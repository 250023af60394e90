// What the program keeps for the user beyond the editor's own saving: the text of a changed
// buffer that cannot be saved, when it is left (Quit with S, K of the alternate buffer) or the
// program is stopped (a signal, the terminal gone), goes to a recovery file; recovery files
// found for a file being opened are named. Everything is told in lines for stderr, written
// after the terminal is restored, and in the exit status.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/editor.hpp"

namespace app {

// Exit statuses beside 0 (everything changed was saved or deliberately abandoned).
inline constexpr int status_recovered = 3;  // changed text went to a recovery file
inline constexpr int status_text_lost = 4;  // changed text could not be kept anywhere

struct Safekeeping {
  std::vector<std::filesystem::path> places;  // where recovery files go (recovery_places)
  std::string program_name;                   // the start of every line
  std::vector<std::string> lines;             // for stderr, in the order they arose
  std::set<std::string> named_files;          // files whose recovery files a line names
  std::vector<std::string> opened;            // DOS paths of files opened, not yet looked for
  bool recovered = false;
  bool lost = false;
};

// Sets the editor's buffer hooks to keep through `keeping` (which must outlive the editor).
void watch_buffers(core::Editor& e, Safekeeping& keeping);

// Looks for the recovery files of the files opened so far and names them: once the editor
// has ended, and before any recovery file of this run is written (so that none is taken for
// one of an earlier run). Opening a file only notes it, so that its first screen does not
// wait for the look.
void name_earlier_recoveries(const core::Editor& e, Safekeeping& keeping);

// The program is stopped by signal `signal` (0: its terminal closed): every changed buffer goes
// to a recovery file. The exit status: 128 + the signal, or 1.
int stop_with_recovery(const core::Editor& e, Safekeeping& keeping, int signal);

// The exit status after the editor ended with `status`: a recovery or a loss shows in it.
int final_status(int status, const Safekeeping& keeping);

// Names for the signals that stop the program: "SIGHUP", ..., else "signal N".
std::string signal_name(int signal);

}  // namespace app
