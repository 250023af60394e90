#include "machine/dos_directory.hpp"

#include <algorithm>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include "machine/dos_names.hpp"

namespace machine {
namespace fs = std::filesystem;
namespace {

// `at` names the entry for the system calls (relative to `dir_fd`).
std::uint8_t attribute_of(const std::string& host_name, const struct stat& st, int dir_fd,
                          const char* at) {
  std::uint8_t attr = 0;
  if (S_ISDIR(st.st_mode)) attr |= attribute::directory;
  else if (S_ISREG(st.st_mode)) attr |= attribute::archive;
  else attr |= attribute::system;  // a FIFO, socket or device node: never opened
  if (host_name.front() == '.') attr |= attribute::hidden;
  bool no_write_bits = (st.st_mode & 0222) == 0;
  if (!S_ISDIR(st.st_mode) && (no_write_bits || faccessat(dir_fd, at, W_OK, AT_EACCESS) != 0))
    attr |= attribute::read_only;
  return attr;
}

// Fills what stat tells about one entry; a link counts only when it leads inside the drive.
// With `dir_fd` AT_FDCWD the entry is reached by its whole path.
HostEntry describe(const fs::path& dir, int dir_fd, const std::string& name,
                   const fs::path& drive_root) {
  HostEntry entry;
  entry.host_name = name;
  const std::string whole = dir_fd == AT_FDCWD ? (dir / name).native() : std::string();
  const char* at = dir_fd == AT_FDCWD ? whole.c_str() : name.c_str();
  struct stat st {};
  if (fstatat(dir_fd, at, &st, AT_SYMLINK_NOFOLLOW) != 0) {
    entry.reachable = false;
    return entry;
  }
  if (S_ISLNK(st.st_mode)) {
    entry.is_link = true;
    std::error_code ec;
    fs::path target = fs::canonical(dir / name, ec);
    if (ec || !is_inside(target, drive_root) || fstatat(dir_fd, at, &st, 0) != 0) {
      entry.reachable = false;
      return entry;
    }
  }
  entry.attribute = attribute_of(name, st, dir_fd, at);
  entry.is_directory = S_ISDIR(st.st_mode);
  entry.is_regular = S_ISREG(st.st_mode);
  entry.permissions = st.st_mode & 07777;
  entry.owner = st.st_uid;
  entry.group = st.st_gid;
  entry.links = st.st_nlink;
  if (entry.is_regular)
    entry.size = static_cast<std::uint32_t>(std::min<off_t>(st.st_size, 0xFFFFFFFF));
  entry.modified = st.st_mtime;
  return entry;
}

}  // namespace

bool is_inside(const fs::path& path, const fs::path& root) {
  auto [root_end, path_end] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
  if (root_end == root.end()) return true;
  // "/" splits into "/" and "": the root's trailing empty element is no real component.
  return std::next(root_end) == root.end() && root_end->empty();
}

namespace {

char upper_char(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Whether `name` reads `upper` once upper-cased (a..z become A..Z).
bool reads_as(std::string_view name, std::string_view upper) {
  if (name.size() != upper.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (upper_char(name[i]) != upper[i]) return false;
  return true;
}

// Listing order: by the names in upper case, ties in byte order.
bool listed_before(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const auto x = static_cast<unsigned char>(upper_char(a[i]));
    const auto y = static_cast<unsigned char>(upper_char(b[i]));
    if (x != y) return x < y;
  }
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// The first in listing order of the names that read `upper` once upper-cased.
const std::string* first_reading_as(const std::vector<std::string>& names, std::string_view upper) {
  const std::string* first = nullptr;
  for (const std::string& name : names)
    if (reads_as(name, upper) && (first == nullptr || name < *first)) first = &name;
  return first;
}

// Names in listing order and their DOS names.
struct Named {
  std::vector<std::string> names, dos;
};

// The DOS names of `names` among themselves: of any of them, when they are its rivals (see
// NamedListing::rivals).
Named named_among(std::vector<std::string> names) {
  std::sort(names.begin(), names.end(), listed_before);
  std::vector<std::string> dos = dos_names::assign_dos_names(names);
  return {std::move(names), std::move(dos)};
}

std::optional<NamedEntry> entry_with_alias(const std::vector<std::string>& names,
                                           const std::vector<std::string>& dos, std::string_view alias) {
  const auto i = static_cast<std::size_t>(std::find(dos.begin(), dos.end(), alias) - dos.begin());
  if (i == dos.size()) return std::nullopt;
  return NamedEntry{names[i], dos[i]};
}

}  // namespace

const std::vector<std::string>& NamedListing::host_names() const {
  if (ordered_known_) return ordered_;
  ordered_ = read_;
  std::sort(ordered_.begin(), ordered_.end(), listed_before);
  ordered_known_ = true;
  return ordered_;
}

const std::vector<std::string>& NamedListing::dos_names() const {
  if (!dos_known_) dos_ = dos_names::assign_dos_names(host_names()), dos_known_ = true;
  return dos_;
}

// Aliases are worked out among the names that share the suffix and the deciding start of the
// base only (see deciding_base_chars): a few names instead of the whole directory.
std::vector<std::string> NamedListing::rivals(const dos_names::AliasParts& parts) const {
  const std::string_view start =
      std::string_view(parts.base).substr(0, dos_names::deciding_base_chars(parts.base.size(), read_.size()));
  std::vector<std::string> found;
  for (const std::string& name : read_) {
    if (!dos_names::alias_base_may_start_with(name, start)) continue;
    const dos_names::AliasParts rival = dos_names::alias_parts(name);
    if (rival.suffix == parts.suffix && rival.base.starts_with(start)) found.push_back(name);
  }
  return found;
}

std::optional<NamedEntry> NamedListing::by_host_name(std::string_view host_name) const {
  if (std::find(read_.begin(), read_.end(), host_name) == read_.end()) return std::nullopt;
  if (dos_names::is_valid_short_name(host_name)) {
    const std::string upper = dos_names::upper(host_name);
    if (*first_reading_as(read_, upper) == host_name) return NamedEntry{std::string(host_name), upper};
  }
  if (dos_known_) {
    const std::size_t i = static_cast<std::size_t>(std::find(ordered_.begin(), ordered_.end(), host_name) - ordered_.begin());
    return NamedEntry{ordered_[i], dos_[i]};
  }
  for (const NamedEntry& known : aliased_)
    if (known.host_name == host_name) return known;
  const Named among = named_among(rivals(dos_names::alias_parts(host_name)));
  const auto i = static_cast<std::size_t>(std::find(among.names.begin(), among.names.end(), host_name) -
                                          among.names.begin());
  return aliased_.emplace_back(NamedEntry{std::string(host_name), among.dos.at(i)});
}

std::optional<NamedEntry> NamedListing::by_dos_name(std::string_view component) const {
  if (!dos_names::is_valid_short_name(component)) {
    const std::string* first = first_reading_as(read_, component);
    return first == nullptr ? std::nullopt : by_host_name(*first);
  }
  if (const std::string* first = first_reading_as(read_, component))
    return NamedEntry{*first, std::string(component)};
  const std::optional<dos_names::AliasParts> parts = dos_names::parts_of_alias(component);
  return parts ? by_alias(component, *parts) : std::nullopt;
}

// The name whose alias is `alias`: its rivals are all among the names that share the alias's
// suffix and the deciding start of its base.
std::optional<NamedEntry> NamedListing::by_alias(std::string_view alias,
                                                 const dos_names::AliasParts& parts) const {
  if (dos_known_) return entry_with_alias(ordered_, dos_, alias);
  for (const NamedEntry& known : aliased_)
    if (known.dos_name == alias) return known;
  const Named among = named_among(rivals(parts));
  std::optional<NamedEntry> found = entry_with_alias(among.names, among.dos, alias);
  if (found) aliased_.push_back(*found);
  return found;
}

namespace {

// The names of `dir`, without a stat: the DOS names depend on the names alone. An
// unreadable directory lists as empty, one that fails part way as far as it was read. The
// entries are read straight into a buffer on the stack: a directory stream would take 32 KiB
// from the heap for each listing and give it back.
NamedListing list_names(const fs::path& dir) {
  std::vector<std::string> names;
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return NamedListing(std::move(names));
  alignas(dirent64) char entries[8192];
  for (ssize_t n; (n = ::getdents64(fd, entries, sizeof entries)) > 0;) {
    for (ssize_t at = 0; at < n;) {
      const auto* e = reinterpret_cast<const dirent64*>(entries + at);
      const std::string_view name = e->d_name;
      if (name != "." && name != "..") names.emplace_back(name);
      at += e->d_reclen;
    }
  }
  ::close(fd);
  return NamedListing(std::move(names));
}

// One entry is examined by its path, without opening the directory for it.
std::optional<HostEntry> describe_one(const fs::path& dir, const std::optional<NamedEntry>& named,
                                      const fs::path& drive_root) {
  if (!named) return std::nullopt;
  HostEntry entry = describe(dir, AT_FDCWD, named->host_name, drive_root);
  entry.dos_name = named->dos_name;
  return entry;
}

}  // namespace

std::vector<HostEntry> list_host_directory(const fs::path& dir, const fs::path& drive_root) {
  NamedListing list = list_names(dir);
  int dir_fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  std::vector<HostEntry> entries;
  const std::vector<std::string>& names = list.host_names();
  const std::vector<std::string>& dos = list.dos_names();
  for (std::size_t i = 0; i < names.size(); ++i) {
    entries.push_back(describe(dir, dir_fd, names[i], drive_root));
    entries.back().dos_name = dos[i];
  }
  if (dir_fd >= 0) close(dir_fd);
  return entries;
}

const HostEntry* find_host_entry(const std::vector<HostEntry>& entries,
                                 std::string_view component) {
  for (const HostEntry& e : entries)
    if (e.dos_name == component) return &e;
  for (const HostEntry& e : entries)
    if (dos_names::upper(e.host_name) == component) return &e;
  return nullptr;
}

namespace {

constexpr std::size_t most_kept = 64;  // directories a cache keeps before it starts afresh

// The listing of `dir`, through `cache` when there is one.
std::shared_ptr<const NamedListing> names_of(const fs::path& dir, ListingCache* cache) {
  return cache ? cache->names_of(dir) : std::make_shared<const NamedListing>(list_names(dir));
}

bool same_time(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool earlier(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// Local file systems whose times come from the kernel's clock in nanoseconds (ext2/3/4 only
// with large inodes: small ones stamp whole seconds, told by a zero nanosecond part).
// Network and user-space file systems stamp by clocks of their own and are left out.
constexpr __fsword_t nanosecond_file_systems[] = {
    0xEF53,      // ext2, ext3, ext4
    0x01021994,  // tmpfs
    0x58465342,  // xfs
    0x9123683E,  // btrfs
};

// True when a change made after `now` (coarse clock) must give `st`'s directory new times.
bool settled(const fs::path& dir, const struct stat& st, const timespec& now) {
  if (st.st_mtim.tv_nsec == 0 || st.st_ctim.tv_nsec == 0) return false;
  if (!earlier(st.st_mtim, now) || !earlier(st.st_ctim, now)) return false;
  struct statfs sf {};
  if (statfs(dir.c_str(), &sf) != 0) return false;
  return std::find(std::begin(nanosecond_file_systems), std::end(nanosecond_file_systems),
                   sf.f_type) != std::end(nanosecond_file_systems);
}

}  // namespace

std::shared_ptr<const NamedListing> ListingCache::names_of(const fs::path& dir) {
  // The clock is read before the stat and the stat made before the listing, so a change
  // racing with the reading leaves a later time than the one kept and is seen next time.
  timespec now {};
  clock_gettime(CLOCK_REALTIME_COARSE, &now);
  struct stat st {};
  if (stat(dir.c_str(), &st) != 0) return std::make_shared<const NamedListing>(list_names(dir));
  auto it = kept_.find(dir.native());
  if (it != kept_.end()) {
    const Kept& k = it->second;
    if (k.device == st.st_dev && k.inode == st.st_ino && k.size == st.st_size &&
        same_time(k.modified, st.st_mtim) && same_time(k.changed, st.st_ctim))
      return k.listing;
    kept_.erase(it);
  }
  auto listing = std::make_shared<const NamedListing>(list_names(dir));
  if (keep_unsettled_ || settled(dir, st, now)) {
    if (kept_.size() >= most_kept) kept_.clear();
    kept_[dir.native()] = Kept{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim, listing};
  }
  return listing;
}

std::optional<HostEntry> look_up_host_entry(const fs::path& dir, const fs::path& drive_root,
                                            std::string_view component, ListingCache* cache) {
  const std::shared_ptr<const NamedListing> kept = names_of(dir, cache);
  return describe_one(dir, kept->by_dos_name(component), drive_root);
}

std::optional<HostEntry> look_up_host_name(const fs::path& dir, const fs::path& drive_root,
                                           std::string_view host_name, ListingCache* cache) {
  const std::shared_ptr<const NamedListing> kept = names_of(dir, cache);
  return describe_one(dir, kept->by_host_name(host_name), drive_root);
}

DosStamp dos_stamp(std::int64_t unix_seconds) {
  std::time_t t = static_cast<std::time_t>(unix_seconds);
  std::tm tm {};
  if (localtime_r(&t, &tm) == nullptr || tm.tm_year < 80) return {0, (1 << 5) | 1};
  if (tm.tm_year > 207) return {(23 << 11) | (59 << 5) | 29, (127 << 9) | (12 << 5) | 31};
  DosStamp stamp;
  stamp.time = static_cast<std::uint16_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
  stamp.date = static_cast<std::uint16_t>(((tm.tm_year - 80) << 9) | ((tm.tm_mon + 1) << 5) |
                                          tm.tm_mday);
  return stamp;
}

}  // namespace machine
