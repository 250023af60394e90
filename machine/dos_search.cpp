// Directory search (4Eh, 4Fh). The entries that match are fixed when the search starts and
// kept under a search number; the record's first 21 bytes hold that number and the position
// reached, so several searches can run side by side, each in its own record:
//   0 drive + 1, 1..11 packed pattern, 12 attribute mask, 13..14 next entry, 15..18 search.
// No match in an existing directory is no_more_files (18), as DOS answers it; a missing
// directory path_not_found (3); a pattern without a name part file_not_found (2).
#include <sys/stat.h>

#include "machine/dos.hpp"
#include "machine/dos_names.hpp"
#include "machine/dos_paths.hpp"
#include "machine/machine.hpp"

namespace machine::dos {
namespace fs = std::filesystem;
namespace {

constexpr std::size_t search_limit = 64;  // searches kept; DOS never says when one ends
constexpr std::uint16_t volume_label_only = 0x08;
constexpr std::uint8_t selecting_bits =
    attribute::hidden | attribute::system | attribute::directory;

SearchEntry entry_of_directory(const std::string& name, const fs::path& dir) {
  struct stat st {};
  ::stat(dir.c_str(), &st);
  DosStamp stamp = dos_stamp(st.st_mtime);
  return SearchEntry{name, attribute::directory, stamp.time, stamp.date, 0};
}

SearchEntry entry_of_host(const HostEntry& e) {
  const DosStamp stamp = dos_stamp(e.modified);
  return SearchEntry{e.dos_name, e.attribute, stamp.time, stamp.date, e.size};
}

std::optional<SearchEntry> settings_entry(const Machine& m) {
  struct stat st {};
  if (::stat(m.dos.settings_host_file.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    return std::nullopt;
  DosStamp stamp = dos_stamp(st.st_mtime);
  auto size = static_cast<std::uint32_t>(std::min<off_t>(st.st_size, 0xFFFFFFFF));
  return SearchEntry{std::string(settings_file_name), attribute::archive, stamp.time,
                     stamp.date, size};
}

// Every entry of the directory as DOS lists it: "." and ".." below the root, then the host's.
// In the root of the start-up drive MERIVEX.FNC is the settings file.
std::vector<SearchEntry> directory_entries(const Machine& m, const DirLocation& dir) {
  std::vector<SearchEntry> all;
  if (!dir.dos_dir.empty()) {
    all.push_back(entry_of_directory(".", dir.host_dir));
    all.push_back(entry_of_directory("..", dir.host_dir / ".."));
  }
  bool settings_root = !m.dos.settings_host_file.empty() && dir.drive == m.dos.startup_drive &&
                       dir.dos_dir.empty();
  for (const HostEntry& e : list_host_directory(dir.host_dir, m.dos.drives[dir.drive].host_root)) {
    if (!e.reachable || (!e.is_regular && !e.is_directory)) continue;
    if (settings_root && e.dos_name == settings_file_name) continue;
    all.push_back(entry_of_host(e));
  }
  if (settings_root)
    if (std::optional<SearchEntry> s = settings_entry(m)) all.push_back(*s);
  return all;
}

std::vector<SearchEntry> matching(std::vector<SearchEntry> all, std::string_view pattern,
                                  std::uint16_t mask) {
  dos_names::PackedName packed = dos_names::pack_pattern(pattern);
  std::vector<SearchEntry> found;
  for (SearchEntry& e : all) {
    bool selected = (e.attribute & selecting_bits & ~mask) == 0;
    if (selected && dos_names::matches(packed, dos_names::pack_name(e.name)))
      found.push_back(std::move(e));
  }
  return found;
}

void put_entry(SearchRecord& record, const SearchEntry& e) {
  record[21] = e.attribute;
  for (int i = 0; i < 2; ++i) {
    record[22 + i] = static_cast<std::uint8_t>(e.time >> (8 * i));
    record[24 + i] = static_cast<std::uint8_t>(e.date >> (8 * i));
  }
  for (int i = 0; i < 4; ++i) record[26 + i] = static_cast<std::uint8_t>(e.size >> (8 * i));
  std::size_t n = std::min<std::size_t>(e.name.size(), 12);
  for (std::size_t i = 0; i < n; ++i) record[30 + i] = static_cast<std::uint8_t>(e.name[i]);
  record[30 + n] = 0;
}

void put_state(SearchRecord& record, std::uint8_t drive, std::string_view pattern,
               std::uint16_t mask, std::uint16_t next, std::uint32_t id) {
  record[0] = static_cast<std::uint8_t>(drive + 1);
  dos_names::PackedName packed = dos_names::pack_pattern(pattern);
  std::copy(packed.begin(), packed.end(), record.begin() + 1);
  record[12] = static_cast<std::uint8_t>(mask);
  record[13] = static_cast<std::uint8_t>(next);
  record[14] = static_cast<std::uint8_t>(next >> 8);
  for (int i = 0; i < 4; ++i) record[15 + i] = static_cast<std::uint8_t>(id >> (8 * i));
  record[19] = record[20] = 0;
}

std::uint32_t search_id(const SearchRecord& r) {
  return r[15] | (r[16] << 8) | (r[17] << 16) | (std::uint32_t{r[18]} << 24);
}

// The pattern's directory part ("" or "D:" for the current directory) and its last part.
std::pair<std::string_view, std::string_view> split_pattern(std::string_view pattern) {
  std::size_t cut = pattern.find_last_of("\\/");
  bool drive_only = pattern.size() >= 2 && pattern[1] == ':';
  if (cut == std::string_view::npos && drive_only) cut = 1;
  if (cut == std::string_view::npos) return {"", pattern};
  return {pattern.substr(0, cut + 1), pattern.substr(cut + 1)};
}

}  // namespace

DosError find_first(Machine& m, std::string_view pattern, std::uint16_t attribute_mask,
                    SearchRecord& record) {
  auto [dir_part, last_part] = split_pattern(until_nul(pattern));
  std::string last = dos_names::upper(last_part);
  DirLocation dir;
  if (DosError e = locate_directory(m, dir_part, dir); e != DosError::none) return e;
  if (last.empty()) return DosError::file_not_found;
  std::vector<SearchEntry> found;
  if (attribute_mask != volume_label_only)
    found = matching(directory_entries(m, dir), last, attribute_mask);
  if (found.empty()) return DosError::no_more_files;
  Search search{m.dos.next_search_id++, std::move(found)};
  put_state(record, dir.drive, last, attribute_mask, 1, search.id);
  put_entry(record, search.entries.front());
  m.dos.searches.push_back(std::move(search));
  if (m.dos.searches.size() > search_limit) m.dos.searches.pop_front();
  return DosError::none;
}

DosError find_next(Machine& m, SearchRecord& record) {
  std::uint32_t id = search_id(record);
  std::uint16_t next = static_cast<std::uint16_t>(record[13] | (record[14] << 8));
  for (const Search& search : m.dos.searches) {
    if (search.id != id) continue;
    if (next >= search.entries.size()) return DosError::no_more_files;
    put_entry(record, search.entries[next]);
    ++next;
    record[13] = static_cast<std::uint8_t>(next);
    record[14] = static_cast<std::uint8_t>(next >> 8);
    return DosError::none;
  }
  return DosError::no_more_files;
}

}  // namespace machine::dos
