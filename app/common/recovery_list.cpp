/*
 * Turns directories of recovery files into lists ordered by modification time, and recovery file
 * names back into the host paths they encode. The full listing works from name to path:
 * recovered_file_of drops a number and undoes the escapes. The search for one file works the other
 * way, encoding the host path once and matching directory entries against that name. Both end in
 * entry_of, which admits regular files only, and newest_first. A place that cannot be read, or
 * fails part way, adds nothing further and the next place is tried.
 */
#include "app/common/recovery_list.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>

#include "app/common/recovery.hpp"

namespace app {
namespace fs = std::filesystem;

namespace {

constexpr std::size_t hash_digits = 16;

// One pass from left to right, so decoded text is not decoded again: "%252F" gives "%2F", not "/".
// Any other sequence after a %, lower-case "%2f" included, is copied as it stands.
std::string decoded(const std::string& name) {
  std::string path;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name.compare(i, 3, "%2F") == 0) {
      path += '/';
      i += 2;
    } else if (name.compare(i, 3, "%25") == 0) {
      path += '%';
      i += 2;
    } else {
      path += name[i];
    }
  }
  return path;
}

bool hashed(const std::string& name) {
  return name.size() > hash_digits && name[hash_digits] == '-' &&
         std::all_of(name.begin(), name.begin() + hash_digits,
                     [](unsigned char c) { return std::isxdigit(c) != 0; });
}

// NAME of NAME.N when N is a number the writer gives and a file NAME lies beside it.
std::string unnumbered(const fs::path& file) {
  const std::string name = file.filename().string();
  const std::size_t dot = name.rfind('.');
  // The difference counts the dot as well, so it allows one or two digits: "a.99" gives 3 and goes
  // on, "a.100" gives 4 and keeps its whole name.
  if (dot == std::string::npos || dot + 1 == name.size() || name.size() - dot > 3) return name;
  if (!std::all_of(name.begin() + static_cast<long>(dot) + 1, name.end(),
                   [](unsigned char c) { return std::isdigit(c) != 0; }) || name[dot + 1] == '0') {
    return name;
  }
  std::error_code error;
  const std::string base = name.substr(0, dot);
  // If the look at the neighbour fails, it counts as absent and the suffix stays part of the name.
  return fs::is_regular_file(file.parent_path() / base, error) ? base : name;
}

bool entry_of(const fs::path& path, const std::string& belongs_to, std::vector<RecoveryFile>& out) {
  struct stat st {};
  // lstat does not follow symbolic links, so a link is left out even when it points to a regular
  // file.
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  out.push_back({path, belongs_to, st.st_mtime});
  return true;
}

void newest_first(std::vector<RecoveryFile>& files) {
  // Stable, because the times are whole seconds and ties are likely: files of equal time keep the
  // order in which they were added.
  std::stable_sort(files.begin(), files.end(),
                   [](const RecoveryFile& a, const RecoveryFile& b) { return a.modified > b.modified; });
}

// N when `entry` is the recovery name numbered N of `name` (as numbered_recovery_name spells
// it), else -1.
int recovery_number(std::string_view entry, std::string_view name) {
  if (entry.substr(0, name.size()) != name) return -1;
  const std::string_view rest = entry.substr(name.size());
  if (rest.empty()) return 0;
  if (rest.size() < 2 || rest[0] != '.' || rest[1] == '0') return -1;
  int n = 0;
  for (char c : rest.substr(1)) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
    // Tested after every digit, so a long run of digits returns here before n can grow out of
    // range.
    if (n >= most_recovery_names) return -1;
  }
  return n;
}

std::string local_time(std::time_t t) {
  std::tm parts {};
  ::localtime_r(&t, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
  return text;
}

}  // namespace

std::string recovered_file_of(const fs::path& recovery_file) {
  const std::string name = unnumbered(recovery_file);
  // The hash is skipped together with its dash: "0123456789abcdef-src%2Fa.c" gives "...src/a.c".
  if (hashed(name)) return "..." + decoded(name.substr(hash_digits + 1));
  return decoded(name);
}

std::vector<RecoveryFile> list_recovery_files(const std::vector<fs::path>& places) {
  std::vector<RecoveryFile> files;
  for (const fs::path& place : places) {
    std::error_code error;
    // Opening the directory and stepping through it report to the same error, which the condition
    // tests, so either failure ends the loop without an exception.
    for (fs::directory_iterator it(place, error), end; !error && it != end; it.increment(error)) {
      const fs::path& path = it->path();
      // Names starting with "." are the writer's temporary files.
      if (path.filename().string().front() != '.') entry_of(path, recovered_file_of(path), files);
    }
  }
  newest_first(files);
  return files;
}

// Each place is listed once rather than asked for every numbered name: every file opened is
// looked for, and a hundred lookups a place would cost more than reading it.
std::vector<RecoveryFile> recovery_files_of(const std::string& host_path, const std::vector<fs::path>& places) {
  std::vector<RecoveryFile> files;
  const std::string name = recovery_file_name(host_path);
  for (const fs::path& place : places) {
    std::vector<std::pair<int, fs::path>> found;
    std::error_code error;
    for (fs::directory_iterator it(place, error), end; !error && it != end; it.increment(error)) {
      const int n = recovery_number(it->path().filename().native(), name);
      if (n >= 0) found.emplace_back(n, it->path());
    }
    // Directories come in no fixed order. Sorting by number first means that files of equal time
    // in one place stay in number order through the stable sort below.
    std::sort(found.begin(), found.end());
    // The caller's path is recorded as it is, not decoded from the name, so it is complete even
    // where the name holds only a shortened path.
    for (const auto& [n, path] : found) entry_of(path, host_path, files);
  }
  newest_first(files);
  return files;
}

std::string recovery_listing(const std::vector<fs::path>& places) {
  const std::vector<RecoveryFile> files = list_recovery_files(places);
  if (files.empty()) {
    std::string line = "no recovery files in";
    for (std::size_t i = 0; i < places.size(); ++i) line += (i == 0 ? " " : ", ") + places[i].string();
    return line;
  }
  std::string text;
  for (const RecoveryFile& f : files) {
    if (!text.empty()) text += '\n';
    text += local_time(f.modified) + '\t' + f.belongs_to + '\t' + f.path.string();
  }
  return text;
}

}  // namespace app
