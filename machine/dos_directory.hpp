// Host directories seen as DOS directories: every entry with its DOS name (8.3 or alias),
// attribute, DOS time and date and size, and the lookup of one DOS path component.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "machine/dos_names.hpp"

namespace machine {

namespace attribute {
constexpr std::uint8_t read_only = 0x01, hidden = 0x02, system = 0x04, volume = 0x08,
                       directory = 0x10, archive = 0x20, device = 0x40;
}

struct HostEntry {
  std::string host_name;      // spelling on the host
  std::string dos_name;       // NAME.EXT, upper case
  std::uint8_t attribute = 0;
  // The last change in seconds since 1970. dos_stamp turns it into DOS's local time and date
  // when a directory search asks (the first one reads the time zone).
  std::int64_t modified = 0;
  std::uint32_t size = 0;     // bytes (cut to 32 bits), 0 for directories
  mode_t permissions = 0;     // permission bits of the file (of a link's target)
  uid_t owner = 0;            // owner and group of the file (of a link's target)
  gid_t group = 0;
  nlink_t links = 1;          // hard links of the file (of a link's target)
  bool is_directory = false;  // a directory, or a link to one inside the drive
  bool is_regular = false;    // a regular file, or a link to one inside the drive
  bool is_link = false;
  bool reachable = true;      // false: a link that is broken or leads outside the drive
};

// A name of a host directory and its DOS name.
struct NamedEntry {
  std::string host_name, dos_name;
};

// The names of one host directory and their DOS names. Most lookups need neither the
// listing's order (by the names in upper case, then byte order) nor the aliases: a valid 8.3
// name is the DOS name of the first name spelled like it in any case, and one alias is worked
// out among the few names that can compete for it. The whole order and all DOS names are
// worked out when first asked for.
class NamedListing {
 public:
  explicit NamedListing(std::vector<std::string> names) : read_(std::move(names)) {}

  // The names in listing order, and their DOS names in the same order.
  const std::vector<std::string>& host_names() const;
  const std::vector<std::string>& dos_names() const;
  // The name that is `host_name` exactly.
  std::optional<NamedEntry> by_host_name(std::string_view host_name) const;
  // The name whose DOS name is `component` (upper case), else the first in listing order
  // that reads `component` once upper-cased.
  std::optional<NamedEntry> by_dos_name(std::string_view component) const;

 private:
  // The names that share `parts`' suffix and the deciding start of its base.
  std::vector<std::string> rivals(const dos_names::AliasParts& parts) const;
  std::optional<NamedEntry> by_alias(std::string_view alias, const dos_names::AliasParts& parts) const;

  std::vector<std::string> read_;  // as the directory gave them
  mutable std::vector<std::string> ordered_, dos_;
  mutable std::vector<NamedEntry> aliased_;  // aliases worked out among rivals so far
  mutable bool ordered_known_ = false, dos_known_ = false;
};

// Name listings of host directories kept between lookups, so that walking a path does not
// read every directory on it again. A listing is used again only while the directory keeps
// the device, inode, size and change and modification times it had when it was read. It is
// kept only on local file systems that stamp times in nanoseconds from the kernel's coarse
// clock, and only when both times lay before that clock's reading taken first: a change made
// later then always gives a later time. Elsewhere every lookup reads the directory.
class ListingCache {
 public:
  // `keep_unsettled`: keep every listing however fresh, for tests of the validation alone.
  explicit ListingCache(bool keep_unsettled = false) : keep_unsettled_(keep_unsettled) {}
  // The listing of `dir` (empty when it cannot be read), read anew unless a kept one holds.
  std::shared_ptr<const NamedListing> names_of(const std::filesystem::path& dir);

 private:
  struct Kept {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified {}, changed {};
    std::shared_ptr<const NamedListing> listing;
  };
  bool keep_unsettled_;
  std::map<std::string, Kept> kept_;  // by host path
};

// The entries of `dir` in a stable order (by host name in any case, then byte order),
// without "." and "..". Links are
// followed only when their target lies inside `drive_root` (canonical).
std::vector<HostEntry> list_host_directory(const std::filesystem::path& dir,
                                           const std::filesystem::path& drive_root);

// The entry a DOS component (upper case) names: its DOS name first, else a host name equal
// to it in any case (the first in listing order when several are). Null when there is none.
const HostEntry* find_host_entry(const std::vector<HostEntry>& entries,
                                 std::string_view component);

// The entry `find_host_entry` would give for `component` in `dir`, with only that entry
// examined on the host; nothing when there is none. The names come from `cache` when given.
std::optional<HostEntry> look_up_host_entry(const std::filesystem::path& dir,
                                            const std::filesystem::path& drive_root,
                                            std::string_view component,
                                            ListingCache* cache = nullptr);
// The entry of `dir` whose host name is exactly `host_name`, examined alone.
std::optional<HostEntry> look_up_host_name(const std::filesystem::path& dir,
                                           const std::filesystem::path& drive_root,
                                           std::string_view host_name,
                                           ListingCache* cache = nullptr);

// True when `path` (canonical) is `root` or lies below it.
bool is_inside(const std::filesystem::path& path, const std::filesystem::path& root);

// DOS packed time and date of a host time; dates before 1980 become 1 Jan 1980 00:00.
struct DosStamp {
  std::uint16_t time = 0, date = 0;
};
DosStamp dos_stamp(std::int64_t unix_seconds);

}  // namespace machine
