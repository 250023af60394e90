#include "core/paths.hpp"

#include <algorithm>
#include <optional>

namespace core {
namespace {

constexpr std::int16_t query_drive = 99;
constexpr std::int16_t path_not_found = 3;
constexpr std::uint16_t search_attributes = 0x14;  // directories and system files, not hidden
constexpr std::size_t directory_buffer = 65;
constexpr std::size_t search_name_first = 22;      // bytes 22..42 are blanked before a search

void blank_search_entry(core::Editor& e) {
  std::fill(e.menu.search_record.begin() + search_name_first, e.menu.search_record.end(), ' ');
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The drive the name starts with (A = 0), -1 without one, -2 when the drive part is unusable.
int drive_of(const std::string& name) {
  const std::size_t colon = name.find(':');
  if (colon == std::string::npos) return -1;
  if (colon != 1 || name.find(':', 2) != std::string::npos || name.size() == 2) return -2;
  const char letter = upper(name[0]);
  return letter >= 'A' && letter <= 'Z' ? letter - 'A' : -2;
}

// Gives up on a name after the drive was changed: back to the drive noted at the start.
void not_usable(core::Editor& e, int drive) {
  select_drive(e, drive);
  e.buffer().logged_disk = drive;
  e.outcome.op_result = 1;
}

// Selects the drive `name` starts with (or notes the current one, `d0`) as the buffer's drive
// and returns the rest of the name; nothing, with op_result 1, when the drive is unusable.
std::optional<std::string> select_name_drive(core::Editor& e, const std::string& name, int d0) {
  const int drive = drive_of(name);
  if (drive == -2) {
    e.outcome.op_result = 1;
    return std::nullopt;
  }
  if (drive < 0) {
    e.buffer().logged_disk = d0;
    return name;
  }
  select_drive(e, drive);
  // A drive the system does not have stays unselected; the name must not pass as on it.
  if (current_drive(e) != drive) {
    e.outcome.op_result = 1;
    return std::nullopt;
  }
  e.buffer().logged_disk = drive;
  return name.substr(2);
}

// Changes to the directory part of `rest` (up to the backslash at `last`) as the buffer's path
// and returns the bare name; on failure goes back to drive `d0` and directory `p0`.
std::string enter_directory_part(core::Editor& e, const std::string& rest, std::size_t last,
                                 int d0, const std::string& p0) {
  core::EditBuffer& b = e.buffer();
  if (rest[0] != '\\' || rest.find("\\\\") != std::string::npos) {
    not_usable(e, d0);
    return {};
  }
  b.path = last == 0 ? "\\" : rest.substr(0, last);
  change_directory(e, b.path);
  if (e.outcome.op_result == path_not_found) {
    not_usable(e, d0);
    b.path = p0;
    return {};
  }
  e.outcome.op_result = 0;
  std::string bare = rest.substr(last + 1);
  if (bare.empty()) {
    not_usable(e, d0);
    change_directory(e, p0);
    b.path = p0;
    e.outcome.op_result = 1;
  }
  return bare;
}

}  // namespace

std::string split_file_name(core::Editor& e, const std::string& name) {
  e.outcome.op_result = 0;
  const int d0 = current_drive(e);
  const std::string p0 = current_directory(e);
  const std::optional<std::string> rest = select_name_drive(e, name, d0);
  if (!rest) return {};
  const std::size_t last = rest->rfind('\\');
  if (last == std::string::npos) {
    e.buffer().path = current_directory(e);
    return *rest;
  }
  return enter_directory_part(e, *rest, last, d0, p0);
}

void change_directory(core::Editor& e, const std::string& path) {
  std::string buffer = path;
  e.outcome.op_result = e.console.change_or_get_directory(buffer, 0, 0);
}

std::string current_directory(core::Editor& e) {
  std::string buffer(directory_buffer, '\0');
  e.console.change_or_get_directory(buffer, 0, 1);
  return std::string(1, '\\').append(buffer, 0, buffer.find('\0'));
}

void select_drive(core::Editor& e, int drive) { e.console.select_disk(static_cast<std::int16_t>(drive)); }

int current_drive(core::Editor& e) { return e.console.select_disk(query_drive); }

int start_directory_search(core::Editor& e, const std::string& pattern) {
  blank_search_entry(e);
  return e.console.find_first(pattern, search_attributes, e.menu.search_record);
}

int continue_directory_search(core::Editor& e) {
  blank_search_entry(e);
  return e.console.find_next(e.menu.search_record);
}

std::string backup_name_of(const std::string& file_name) {
  return file_name.substr(0, file_name.find('.')) + ".BAK";
}

}  // namespace core
