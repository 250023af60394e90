// Delete (41h) and rename (56h). A rename works on the directory entry: renaming a symbolic
// link renames the link, not its target (a save renames the target, named by true_name).
// Renaming a file away remembers its host spelling, owner and permission bits, which a file
// created again under the old name takes back. So a save (old file renamed to the backup,
// new file created) keeps README.md as README.md and a script executable. A file with more
// than one hard link is copied to the new name instead and stays where it is: the save then
// empties and writes that same file, and every link to it sees the new text. Delete, like
// rename, is decided by the directory's permissions, as on the host, not by the file's
// read-only bit.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/fd_io.hpp"
#include "machine/dos.hpp"
#include "machine/dos_host_file.hpp"
#include "machine/dos_names.hpp"
#include "machine/machine.hpp"

namespace machine::dos {
namespace fs = std::filesystem;
namespace {

constexpr std::size_t renamed_limit = 16;  // remembered renames, the oldest forgotten first

bool settings_exist(const Machine& m) {
  std::error_code ec;
  return fs::exists(m.dos.settings_host_file, ec);
}

// The entry a rename or delete may act on; none when it may.
DosError check_source(const Machine& m, const FileLocation& loc) {
  if (loc.settings) return settings_exist(m) ? DosError::none : DosError::file_not_found;
  if (!loc.entry) return DosError::file_not_found;
  if (!loc.entry->reachable) return DosError::access_denied;
  if (!loc.entry->is_regular && !loc.entry->is_directory) return DosError::access_denied;
  return DosError::none;
}

DosError check_target(const Machine& m, const FileLocation& loc) {
  if (loc.entry || (loc.settings && settings_exist(m)))
    return DosError::access_denied;
  if (!loc.settings && !dos_names::is_creatable_name(loc.name)) return DosError::path_not_found;
  return DosError::none;
}

// Copies the rest of `in` to `out` and flushes `out` to disk: 0, or the errno of a failure.
int copy_bytes(int in, int out) {
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return ::fsync(out) == 0 ? 0 : errno;
    if (host::write_all(out, {buffer, static_cast<std::size_t>(n)}) != host::WriteResult::done)
      return errno != 0 ? errno : EIO;
  }
}

// Copies `from` to the new file `to`, which takes the entry's owner and permission bits and
// is on disk before the copy counts as done; a failed copy leaves no `to` behind.
DosError copy_file(const fs::path& from, const fs::path& to, const HostEntry& entry) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return dos_error_of_errno(errno);
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (out < 0) {
    const int error = errno;
    ::close(in);
    return dos_error_of_errno(error);
  }
  keep_owner(out, entry.owner, entry.group);
  ::fchmod(out, entry.permissions);
  const int error = copy_bytes(in, out);
  ::close(in);
  if (::close(out) != 0 || error != 0) {
    ::unlink(to.c_str());
    return dos_error_of_errno(error != 0 ? error : EIO);
  }
  return DosError::none;
}

bool has_other_links(const FileLocation& loc) {
  return loc.entry && loc.entry->is_regular && !loc.entry->is_link && loc.entry->links > 1;
}

void remember_rename(Machine& m, const FileLocation& from) {
  const HostEntry& entry = *from.entry;
  auto& renamed = m.dos.renamed;
  std::erase_if(renamed, [&](const RenamedFile& r) {
    return r.host_dir == from.dir.host_dir && r.host_name == entry.host_name;
  });
  renamed.push_back({from.dir.host_dir,
                     {from.name, entry.dos_name, dos_names::upper(entry.host_name)},
                     entry.host_name,
                     entry.permissions,
                     entry.owner,
                     entry.group});
  if (renamed.size() > renamed_limit) renamed.erase(renamed.begin());
}

}  // namespace

DosError delete_file(Machine& m, std::string_view name) {
  FileLocation loc;
  if (DosError e = locate_file(m, name, loc); e != DosError::none) return e;
  if (DosError e = check_source(m, loc); e != DosError::none) return e;
  if (loc.entry && loc.entry->is_directory) return DosError::access_denied;
  if (::unlink(host_path_of(m, loc).c_str()) != 0) return dos_error_of_errno(errno);
  return DosError::none;
}

DosError rename_file(Machine& m, std::string_view from_name, std::string_view to_name) {
  FileLocation from, to;
  if (DosError e = locate_file(m, from_name, from); e != DosError::none) return e;
  if (DosError e = locate_file(m, to_name, to); e != DosError::none) return e;
  if (from.dir.drive != to.dir.drive) return DosError::not_same_device;
  if (DosError e = check_source(m, from); e != DosError::none) return e;
  if (DosError e = check_target(m, to); e != DosError::none) return e;
  fs::path target = host_path_of(m, to);
  if (to.settings) {
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
  }
  if (has_other_links(from)) {
    const DosError copied = copy_file(host_path_of(m, from), target, *from.entry);
    if (copied == DosError::none) queue_directory_sync(m.dos, target.parent_path());
    return copied;
  }
  if (std::rename(host_path_of(m, from).c_str(), target.c_str()) != 0)
    return dos_error_of_errno(errno);
  if (from.entry && from.entry->is_regular) remember_rename(m, from);
  queue_directory_sync(m.dos, target.parent_path());
  if (from.dir.host_dir != to.dir.host_dir) queue_directory_sync(m.dos, from.dir.host_dir);
  return DosError::none;
}

}  // namespace machine::dos
