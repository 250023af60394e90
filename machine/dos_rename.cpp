// Delete (41h) and rename (56h). A rename works on the directory entry: renaming a symbolic
// link renames the link, not its target. Renaming a file away remembers its host spelling and
// permission bits, which a file created again under the old name takes back. So a save (old
// file renamed to the backup, new file created) keeps README.md as README.md and a script
// executable; a save of a link leaves the link, now the backup's name, pointing at the
// unchanged target and writes the new text to a regular file of the link's name, so neither
// text is lost. Delete, like rename, is decided by the directory's permissions, as on the
// host, not by the file's read-only bit.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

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

void remember_rename(Machine& m, const FileLocation& from) {
  const HostEntry& entry = *from.entry;
  auto& renamed = m.dos.renamed;
  std::erase_if(renamed, [&](const RenamedFile& r) {
    return r.host_dir == from.dir.host_dir && r.host_name == entry.host_name;
  });
  renamed.push_back({from.dir.host_dir,
                     {from.name, entry.dos_name, dos_names::upper(entry.host_name)},
                     entry.host_name,
                     entry.permissions});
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
  if (std::rename(host_path_of(m, from).c_str(), target.c_str()) != 0)
    return dos_error_of_errno(errno);
  if (from.entry && from.entry->is_regular) remember_rename(m, from);
  start_directory_sync(m.dos, target.parent_path());
  if (from.dir.host_dir != to.dir.host_dir) start_directory_sync(m.dos, from.dir.host_dir);
  return DosError::none;
}

}  // namespace machine::dos
