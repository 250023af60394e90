// Small host-file helpers shared by the DOS file services.
#pragma once

#include <filesystem>

#include "machine/dos.hpp"
#include "machine/dos_paths.hpp"
#include "machine/dos_state.hpp"

namespace machine {

// The DOS error for a host errno value (general_failure for anything unexpected).
DosError dos_error_of_errno(int error);
// The host file a located name stands for: the settings file for \MERIVEX.FNC, else the
// existing entry or the lower-case name to create.
std::filesystem::path host_path_of(const Machine& m, const FileLocation& loc);
// Gives the file open on `fd` this owner and group where the host allows it (a user may give
// a file only to a group of their own; root to anyone); a refusal is no error.
void keep_owner(int fd, uid_t owner, gid_t group);
// Flushes a directory's entries to disk (after a rename).
void sync_directory(const std::filesystem::path& dir);
// Makes sync_directory(dir) due. Due syncs run on threads of their own, started by
// launch_directory_syncs: when a written file is committed or closed (its own sync runs
// meanwhile), when the machine waits for a key, and by finish_directory_syncs, which then
// waits for all of them. A save's new file is written before any is started.
void queue_directory_sync(DosState& dos, const std::filesystem::path& dir);
void launch_directory_syncs(DosState& dos);
void finish_directory_syncs(DosState& dos);

}  // namespace machine
