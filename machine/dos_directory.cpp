#include "machine/dos_directory.hpp"

#include <algorithm>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "machine/dos_names.hpp"

namespace machine {
namespace fs = std::filesystem;
namespace {

std::uint8_t attribute_of(const std::string& host_name, const struct stat& st, int dir_fd) {
  std::uint8_t attr = 0;
  if (S_ISDIR(st.st_mode)) attr |= attribute::directory;
  else if (S_ISREG(st.st_mode)) attr |= attribute::archive;
  else attr |= attribute::system;  // a FIFO, socket or device node: never opened
  if (host_name.front() == '.') attr |= attribute::hidden;
  bool no_write_bits = (st.st_mode & 0222) == 0;
  if (!S_ISDIR(st.st_mode) &&
      (no_write_bits || faccessat(dir_fd, host_name.c_str(), W_OK, AT_EACCESS) != 0))
    attr |= attribute::read_only;
  return attr;
}

// Fills what stat tells about one entry; a link counts only when it leads inside the drive.
HostEntry describe(const fs::path& dir, int dir_fd, const std::string& name,
                   const fs::path& drive_root) {
  HostEntry entry;
  entry.host_name = name;
  struct stat st {};
  if (fstatat(dir_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    entry.reachable = false;
    return entry;
  }
  if (S_ISLNK(st.st_mode)) {
    entry.is_link = true;
    std::error_code ec;
    fs::path target = fs::canonical(dir / name, ec);
    if (ec || !is_inside(target, drive_root) || fstatat(dir_fd, name.c_str(), &st, 0) != 0) {
      entry.reachable = false;
      return entry;
    }
  }
  entry.attribute = attribute_of(name, st, dir_fd);
  entry.is_directory = S_ISDIR(st.st_mode);
  entry.is_regular = S_ISREG(st.st_mode);
  entry.permissions = st.st_mode & 07777;
  if (entry.is_regular)
    entry.size = static_cast<std::uint32_t>(std::min<off_t>(st.st_size, 0xFFFFFFFF));
  DosStamp stamp = dos_stamp(st.st_mtime);
  entry.time = stamp.time;
  entry.date = stamp.date;
  return entry;
}

}  // namespace

bool is_inside(const fs::path& path, const fs::path& root) {
  auto [root_end, path_end] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
  if (root_end == root.end()) return true;
  // "/" splits into "/" and "": the root's trailing empty element is no real component.
  return std::next(root_end) == root.end() && root_end->empty();
}

std::vector<HostEntry> list_host_directory(const fs::path& dir, const fs::path& drive_root) {
  std::vector<std::string> names;
  std::error_code ec;  // an unreadable directory lists as empty; nothing here throws
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename());
  // Listed in order of the names in any case, ties in byte order: stable, and the order a
  // reader expects; of names that differ only in case, the first here keeps the 8.3 name.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    std::string ua = dos_names::upper(a), ub = dos_names::upper(b);
    return ua != ub ? ua < ub : a < b;
  });
  std::vector<std::string> dos = dos_names::assign_dos_names(names);
  int dir_fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  std::vector<HostEntry> entries;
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
