/*
 * Turns DOS paths into host locations in two stages: split_path picks the drive and cuts the text
 * into components, then walk_directories feeds them one by one to descend, which looks each up in
 * the host directory reached so far. locate_directory walks every component, while locate_file
 * holds back the last, so a name that does not exist yet still resolves.
 * dos_names_of_host_directory goes the other way, from host directory to DOS names. The output
 * location is filled in during the walk, so it is meaningful only when the result is
 * DosError::none.
 */
#include "machine/dos_paths.hpp"

#include <algorithm>

#include "machine/dos_names.hpp"
#include "machine/machine.hpp"

namespace machine {
namespace fs = std::filesystem;
namespace {

struct SplitPath {
  std::uint8_t drive = 0;
  bool absolute = false;
  bool trailing_separator = false;  // "\SRC\": names a directory, never a file
  std::vector<std::string> parts;  // upper case; empty parts kept (they are errors)
};

// Splits off the drive prefix and cuts the rest at "\" (or "/", which DOS accepts too); the
// path ends at its first NUL, as DOS reads it.
// A trailing separator adds no empty part, so "\SRC\" is "\SRC".
std::optional<SplitPath> split_path(const DosState& dos, std::string_view path) {
  path = until_nul(path);
  SplitPath split;
  split.drive = dos.current_drive;
  if (path.size() >= 2 && path[1] == ':') {
    std::string letter = dos_names::upper(path.substr(0, 1));
    // Must come before the subtraction, which indexes the 26 drives: "c:" gives 'C' - 'A' = 2.
    if (letter[0] < 'A' || letter[0] > 'Z') return std::nullopt;
    split.drive = static_cast<std::uint8_t>(letter[0] - 'A');
    path.remove_prefix(2);
  }
  if (!dos.drives[split.drive].mapped) return std::nullopt;
  auto is_separator = [](char c) { return c == '\\' || c == '/'; };
  split.absolute = !path.empty() && is_separator(path.front());
  // Removed before the trailing test, so a lone "\" is absolute with no parts and no trailing
  // separator.
  if (split.absolute) path.remove_prefix(1);
  split.trailing_separator = !path.empty() && is_separator(path.back());
  while (!path.empty()) {
    std::size_t end = 0;
    while (end < path.size() && !is_separator(path[end])) ++end;
    // DOS pads names with blanks, so blanks at the end of a component mean nothing.
    std::string_view part = path.substr(0, end);
    // For a component of blanks only, npos + 1 wraps to 0 and the part becomes empty; "AB  " gives
    // 1 + 1 = 2 characters.
    part = part.substr(0, part.find_last_not_of(' ') + 1);
    split.parts.push_back(dos_names::upper(part));
    // Takes one separator along with the component, so "A\\B" yields "A", "", "B", and descend
    // refuses the empty one.
    path.remove_prefix(end < path.size() ? end + 1 : end);
  }
  return split;
}

// `at` refers to the caller's output. host_stack stays one longer than at.dos_dir, and its last
// element equals at.host_dir.
struct Walk {
  const DriveState& drive;
  ListingCache& listings;
  DirLocation& at;
  std::vector<fs::path> host_stack;  // host directory of each level, root first
};

DosError descend(Walk& walk, const std::string& part) {
  if (part == ".") return DosError::none;
  if (part == "..") {
    // Also keeps the root on host_stack, so back() below has an element to return.
    if (walk.at.dos_dir.empty()) return DosError::path_not_found;
    walk.at.dos_dir.pop_back();
    walk.host_stack.pop_back();
    walk.at.host_dir = walk.host_stack.back();
    return DosError::none;
  }
  if (part.empty() || dos_names::has_wildcards(part)) return DosError::path_not_found;
  std::optional<HostEntry> entry = look_up_host_entry(walk.at.host_dir, walk.drive.host_root, part,
                                                        &walk.listings);
  if (!entry || !entry->reachable || !entry->is_directory)
    return DosError::path_not_found;
  // Records the entry's own DOS name, which the typed component need not equal.
  walk.at.dos_dir.push_back(entry->dos_name);
  walk.at.host_dir /= entry->host_name;
  walk.host_stack.push_back(walk.at.host_dir);
  return DosError::none;
}

// Walks from the root or the drive's current directory through `parts`.
DosError walk_directories(const DosState& dos, const SplitPath& split, std::size_t count,
                          DirLocation& out) {
  const DriveState& drive = dos.drives[split.drive];
  out = DirLocation{split.drive, {}, drive.host_root};
  Walk walk{drive, dos.listings, out, {drive.host_root}};
  // The stored current directory is looked up again for each relative path, so one that has
  // vanished from the host gives path_not_found.
  if (!split.absolute) {
    for (const std::string& name : drive.current)
      if (DosError e = descend(walk, name); e != DosError::none) return e;
  }
  for (std::size_t i = 0; i < count; ++i)
    if (DosError e = descend(walk, split.parts[i]); e != DosError::none) return e;
  return DosError::none;
}

}  // namespace

// A settings location has no entry, so this would name a file in the drive's root, not
// settings_host_file.
fs::path FileLocation::host_path() const {
  return dir.host_dir / (entry ? entry->host_name : dos_names::lower(name));
}

DosError locate_directory(const Machine& m, std::string_view path, DirLocation& out) {
  std::optional<SplitPath> split = split_path(m.dos, path);
  if (!split) return DosError::path_not_found;
  return walk_directories(m.dos, *split, split->parts.size(), out);
}

DosError locate_file(const Machine& m, std::string_view path, FileLocation& out) {
  std::optional<SplitPath> split = split_path(m.dos, path);
  // "C:" and "\" have no parts; refusing them here also keeps size() - 1 below from wrapping.
  if (!split || split->parts.empty() || split->trailing_separator)
    return DosError::path_not_found;
  out = FileLocation{};
  DosError error = walk_directories(m.dos, *split, split->parts.size() - 1, out.dir);
  if (error != DosError::none) return error;
  out.name = split->parts.back();
  if (out.name.empty() || out.name == "." || out.name == "..") return DosError::path_not_found;
  out.settings = !m.dos.settings_host_file.empty() && out.dir.drive == m.dos.startup_drive &&
                 out.dir.dos_dir.empty() && out.name == settings_file_name;
  // Returns before the lookup, so a host file of that name in the drive's root is not consulted.
  if (out.settings) return DosError::none;
  // An absent entry is no error here; callers test `entry` themselves.
  out.entry = look_up_host_entry(out.dir.host_dir, m.dos.drives[out.dir.drive].host_root, out.name,
                                 &m.dos.listings);
  return DosError::none;
}

std::optional<std::vector<std::string>> dos_names_of_host_directory(const fs::path& dir,
                                                                    const fs::path& drive_root,
                                                                    ListingCache* cache) {
  std::vector<std::string> names;
  fs::path at = drive_root;
  for (const fs::path& part : dir.lexically_relative(drive_root)) {
    // The root relative to itself is ".", which leaves the list empty, the form DOS directories
    // use for the root.
    if (part == ".") continue;
    std::optional<HostEntry> found = look_up_host_name(at, drive_root, part.native(), cache);
    if (!found || !found->is_directory) return std::nullopt;
    names.push_back(found->dos_name);
    at /= found->host_name;
  }
  return names;
}

}  // namespace machine
