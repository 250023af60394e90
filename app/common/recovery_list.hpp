// Finding recovery files again: those of one file (named when that file is opened) and all of
// them (--recovered), each with the file it belongs to.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace app {

struct RecoveryFile {
  std::filesystem::path path;  // the recovery file
  std::string belongs_to;      // the host path of the file whose text it holds
  std::time_t modified = 0;
};

// The host path a recovery file name stands for (recovery_file_name undone). A numbered name
// (NAME.1, NAME.2, ...) stands for the file of NAME when a recovery file NAME lies beside it.
// A name shortened behind a hash gives "..." and the end of the path it kept.
std::string recovered_file_of(const std::filesystem::path& recovery_file);

// Every recovery file in `places`, newest first.
std::vector<RecoveryFile> list_recovery_files(const std::vector<std::filesystem::path>& places);

// The recovery files of host file `host_path` in `places`, newest first.
std::vector<RecoveryFile> recovery_files_of(const std::string& host_path,
                                            const std::vector<std::filesystem::path>& places);

// The text of --recovered: one line per recovery file, newest first: its time, the file it
// belongs to and the recovery file, separated by tabs; a line saying where none was found.
std::string recovery_listing(const std::vector<std::filesystem::path>& places);

}  // namespace app
