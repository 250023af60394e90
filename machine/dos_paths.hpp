// DOS paths on host directories: a path "[D:][\]DIR\...\NAME" is walked component by
// component from the drive's root or its current directory, each component looked up in the
// host directory (see dos_directory.hpp). ".." never leads above the drive's root.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/dos.hpp"
#include "machine/dos_directory.hpp"

namespace machine {

// A directory reached by a DOS path.
struct DirLocation {
  std::uint8_t drive = 0;              // 0 = A
  std::vector<std::string> dos_dir;    // DOS names from the root, root = empty
  std::filesystem::path host_dir;      // the host directory
};

// The last component of a path in its directory.
struct FileLocation {
  DirLocation dir;
  std::string name;                    // upper case, as given
  std::optional<HostEntry> entry;      // the existing host entry, if any
  bool settings = false;               // \MERIVEX.FNC of the start-up drive
  std::filesystem::path host_path() const;  // existing entry, or the name to create
};

// Walks every component of `path` as a directory: path_not_found (3) for a missing
// component, a file, wildcards, a bad drive letter, or ".." at the root.
DosError locate_directory(const Machine& m, std::string_view path, DirLocation& out);
// Walks all but the last component as directories and looks the last one up:
// path_not_found when a directory is missing or the last component is empty.
DosError locate_file(const Machine& m, std::string_view path, FileLocation& out);

// The DOS names (from the drive's root) of host directory `dir`, which must be inside the
// drive; nothing when a component cannot be named. Names come from `cache` when given.
std::optional<std::vector<std::string>> dos_names_of_host_directory(
    const std::filesystem::path& dir, const std::filesystem::path& drive_root,
    ListingCache* cache = nullptr);

// A path or pattern as DOS reads it: up to its first NUL.
inline std::string_view until_nul(std::string_view text) { return text.substr(0, text.find('\0')); }

// Paths are not held to the DOS limit of 64 bytes: host trees are deeper than DOS allowed.

// "\MERIVEX.FNC" in the root of the start-up drive.
inline constexpr std::string_view settings_file_name = "MERIVEX.FNC";

}  // namespace machine
