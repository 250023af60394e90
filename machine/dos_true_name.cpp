// True name (60h): the full DOS path of a file. On the host a symbolic link is followed, so
// that a save writes the link's target and keeps its backup beside it.
#include "machine/dos.hpp"
#include "machine/dos_names.hpp"
#include "machine/dos_paths.hpp"
#include "machine/machine.hpp"

namespace machine::dos {
namespace fs = std::filesystem;
namespace {

std::string full_path(std::uint8_t drive, const std::vector<std::string>& dirs,
                      const std::string& name) {
  std::string path = std::string(1, static_cast<char>('A' + drive)) + ":";
  for (const std::string& dir : dirs) path += "\\" + dir;
  return path + "\\" + name;
}

// The name a host entry is given in a path: its host name upper-cased where that finds the
// entry again (as the name a user types), else its DOS name.
std::string name_in_path(const fs::path& dir, const fs::path& root, const HostEntry& entry,
                         ListingCache& listings) {
  const std::string typed = dos_names::upper(entry.host_name);
  if (!dos_names::is_creatable_name(typed)) return entry.dos_name;
  const std::optional<HostEntry> found = look_up_host_entry(dir, root, typed, &listings);
  return found && found->host_name == entry.host_name ? typed : entry.dos_name;
}

}  // namespace

DosError true_name(Machine& m, std::string_view name, std::string& path) {
  FileLocation loc;
  if (DosError e = locate_file(m, name, loc); e != DosError::none) return e;
  if (!loc.entry || !loc.entry->is_link) {
    path = full_path(loc.dir.drive, loc.dir.dos_dir, loc.name);
    return DosError::none;
  }
  if (!loc.entry->reachable || !loc.entry->is_regular) return DosError::access_denied;
  const fs::path& root = m.dos.drives[loc.dir.drive].host_root;
  std::error_code ec;
  const fs::path target = fs::canonical(loc.host_path(), ec);
  if (ec) return DosError::access_denied;
  const std::optional<std::vector<std::string>> dirs =
      dos_names_of_host_directory(target.parent_path(), root, &m.dos.listings);
  const std::optional<HostEntry> entry =
      look_up_host_name(target.parent_path(), root, target.filename().native(), &m.dos.listings);
  if (!dirs || !entry) return DosError::access_denied;
  path = full_path(loc.dir.drive, *dirs,
                   name_in_path(target.parent_path(), root, *entry, m.dos.listings));
  return DosError::none;
}

}  // namespace machine::dos
