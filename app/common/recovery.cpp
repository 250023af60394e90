/*
 * Writes the text of changed buffers to recovery files and gathers what to tell the user.
 * save_changed_buffers picks the buffers; save_buffer reads one buffer's lines once and tries the
 * given places in order until one takes them. A place that fails throws its reason as a string,
 * which save_buffer catches and collects before going on. Within a place the text goes to a
 * temporary file that is synced first and only then given its final name, so a file under a final
 * name has been written in full. The editor is only read.
 */
#include "app/common/recovery.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <span>

#include "core/run_error.hpp"
#include "files/text_file.hpp"
#include "files/text_format.hpp"
#include "machine/dos_host_file.hpp"
#include "machine/dos_paths.hpp"
#include "store/edit_buffers.hpp"
#include "store/line_store.hpp"

namespace app {
namespace fs = std::filesystem;

namespace {

constexpr std::size_t longest_name = 200;   // well below NAME_MAX, with room for ".N" and ".tmp"

std::string dos_path_of(const core::EditBuffer& b) {
  // logged_disk counts from 0 for A:.
  std::string path(1, static_cast<char>('A' + b.logged_disk));
  path += ':';
  // An empty path stands for the root. The backslash is added only where it is missing, so the
  // root gives "C:\NAME" with a single one.
  path += b.path.empty() ? "\\" : b.path;
  if (path.back() != '\\') path += '\\';
  return path + b.file_name;
}

std::string errno_text(int error) { return std::strerror(error); }

// 64-bit FNV-1a as 16 hex digits: a stable short stand-in for a long path.
std::string path_hash(const std::string& text) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return hex;
}

// Creates the directory and its missing parents 0700; the last one must be a real directory
// of ours, and loses any group or other permission. "" when ready, else the reason.
std::string prepare_directory(const fs::path& directory) {
  fs::path partial;
  for (const fs::path& part : directory) {
    partial /= part;
    // EEXIST is the usual case, as parents such as "/" are already there. It also comes back for a
    // plain file of that name, which the next mkdir or the check below then refuses.
    if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return errno_text(errno);
  }
  struct stat st {};
  // lstat does not follow a link in the last place, so a link to a directory is refused too. This
  // matters in a shared temporary folder, where other users can create names.
  if (::lstat(directory.c_str(), &st) != 0) return errno_text(errno);
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return "not a directory of this user";
  if ((st.st_mode & 077) != 0 && ::chmod(directory.c_str(), 0700) != 0) return errno_text(errno);
  return "";
}

// Writes every byte to `fd`; false, with `error` set, when the file takes fewer.
bool write_to(int fd, std::span<const std::uint8_t> bytes, int& error) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    // A signal came before any byte was written; the same bytes are tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of 0 bytes sets no errno, so it is reported as a full disk, and the loop cannot go
      // round for ever.
      error = n < 0 ? errno : ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Writes the lines of buffer `b` to a new file `path` (0600, never an existing file or a link),
// as a save of the buffer would write them, and syncs it.
std::string write_new_file(const fs::path& path, const core::Editor& e, const core::EditBuffer& b,
                           const std::vector<std::string>& lines) {
  // A leftover file with the same temporary name makes this fail with EEXIST, and save_buffer then
  // moves on to the next place.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return errno_text(errno);
  int error = 0;
  bool ok = false;
  try {
    // Lines are asked for by numbers from 1, while the vector counts from 0. The views point into
    // `lines`, so it must stay unchanged during the call.
    ok = files::write_buffer_text(
        e, b, [&](std::span<const std::uint8_t> bytes) { return write_to(fd, bytes, error); },
        [&](int k) { return std::string_view(lines.at(static_cast<std::size_t>(k - 1))); });
  } catch (const core::RunError&) {
    error = EILSEQ;  // a line its file cannot hold: never written half
  }
  // The text must be on disk before the file gets its final name; otherwise a crash could leave
  // that name on an incomplete file.
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    error = errno;
  }
  // The descriptor is closed in any case, but an error here counts only if nothing failed before,
  // so the first reason is the one reported.
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok) return "";
  ::unlink(path.c_str());
  // `error` is still 0 when the writer gave up without a failed write; EIO then stands in, so the
  // text does not read as success.
  return errno_text(error == 0 ? EIO : error);
}

// Moves `from` to `to` unless `to` exists; false with errno EEXIST when it does.
bool place_without_replacing(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // Other errors go back with errno untouched, because save_lines tells a taken name from a real
  // failure by it.
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the no-replace rename: a hard link fails on an existing name too.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

// Makes the new directory entry itself last through a crash. Failures are ignored: the text is
// already synced and in place.
void sync_directory(const fs::path& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Writes one buffer's lines; the recovery file's path, or throws the reason as a string.
std::string save_lines(const fs::path& directory, const std::string& name, const core::Editor& e,
                       const core::EditBuffer& b, const std::vector<std::string>& lines) {
  // Kept in the target directory because neither a rename nor a hard link crosses file systems.
  // The process id keeps two running programs apart.
  const fs::path temporary = directory / ("." + name + ".tmp" + std::to_string(::getpid()));
  if (std::string why = write_new_file(temporary, e, b, lines); !why.empty()) throw why;
  for (int n = 0; n < most_recovery_names; ++n) {
    const fs::path target = directory / numbered_recovery_name(name, n);
    if (place_without_replacing(temporary, target)) {
      sync_directory(directory);
      return target.string();
    }
    // Only a taken name is worth another number; any other error would meet the next name as well.
    if (errno != EEXIST) break;
  }
  // Read before the unlink below, which may change errno.
  const std::string why = errno == EEXIST ? "too many recovery files" : errno_text(errno);
  ::unlink(temporary.c_str());
  throw why;
}

}  // namespace

fs::path recovery_directory(const std::string& state_home, const std::string& home) {
  // A relative state directory is passed over in favour of the home directory.
  if (!state_home.empty() && state_home.front() == '/') return fs::path(state_home) / "merivex";
  if (!home.empty()) return fs::path(home) / ".local" / "state" / "merivex";
  return {};
}

std::vector<fs::path> recovery_places(const std::string& state_home, const std::string& home,
                                      const std::string& temporary) {
  std::vector<fs::path> places;
  if (fs::path first = recovery_directory(state_home, home); !first.empty()) places.push_back(first);
  if (!home.empty() && home.front() == '/') places.push_back(fs::path(home) / "merivex-recovery");
  const fs::path temp = !temporary.empty() && temporary.front() == '/' ? temporary : "/tmp";
  // The user id keeps users apart in a shared folder. This place is added in any case, so the list
  // is never empty.
  places.push_back(temp / ("merivex-" + std::to_string(::geteuid())));
  return places;
}

std::string numbered_recovery_name(const std::string& name, int n) {
  return n == 0 ? name : name + "." + std::to_string(n);
}

std::string recovery_file_name(const std::string& host_path) {
  std::string name;
  for (char c : host_path) {
    // "%" has to be escaped as well, or two paths could share a name: "/a%2Fb" becomes
    // "%2Fa%252Fb", while "/a/b" becomes "%2Fa%2Fb".
    if (c == '%') name += "%25";
    else if (c == '/') name += "%2F";
    else name += c;
  }
  if (name.size() <= longest_name) return name;
  const std::string hash = path_hash(host_path);
  // 16 hash digits, "-" and the last 183 characters make exactly 200. The hash covers the whole
  // path, so long paths with the same ending still get different names, barring a hash collision.
  return hash + "-" + name.substr(name.size() - (longest_name - hash.size() - 1));
}

std::string buffer_host_path(const core::Editor& e, int buffer) {
  return host_path_of_dos_path(e, buffer_dos_path(e, buffer));
}

std::string buffer_dos_path(const core::Editor& e, int buffer) { return dos_path_of(e.buffers[buffer]); }

std::string host_path_of_dos_path(const core::Editor& e, const std::string& dos_path) {
  machine::FileLocation location;
  if (machine::locate_file(e.machine, dos_path, location) != machine::DosError::none) return dos_path;
  return machine::host_path_of(e.machine, location).string();
}

int line_map_owner(const core::Editor& e) {
  return e.buffers[e.current_buffer].file_name.empty() ? 0 : e.current_buffer;
}

std::vector<std::string> buffer_lines(const core::Editor& e, int buffer) {
  const int count = e.buffers[buffer].line_count;
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(count));
  for (int line = 1; line <= count; ++line) {
    // Both maps are indexed by line number from 1 and give the slot of the line's text in the
    // store. The wrong map would fetch other text, so line_map_owner decides and not
    // current_buffer.
    const int slot = buffer == line_map_owner(e)
                         ? e.line_map.at(static_cast<std::size_t>(line))
                         : store::store_get_integer(e.store, store::saved_line_map_array, line);
    lines.push_back(store::store_get_string(e.store, buffer, slot));
  }
  return lines;
}

namespace {

std::string cannot_save_text(core::CannotSave why) {
  switch (why) {
    case core::CannotSave::not_opened: return " (it could not be opened as a file)";
    case core::CannotSave::not_read_whole: return " (it was not read whole)";
    case core::CannotSave::line_limit: return " (the buffer reached its line limit)";
    case core::CannotSave::no: break;
  }
  return "";
}

}  // namespace

void save_buffer(const core::Editor& e, int buffer, const std::vector<fs::path>& places,
                 RecoveryReport& report) {
  const core::EditBuffer& b = e.buffers[buffer];
  const std::string host_path = buffer_host_path(e, buffer);
  const std::string not_saved = host_path + " was not saved" + cannot_save_text(b.cannot_save_why);
  std::string reasons;
  try {
    // Read before any place is tried: an error of the line store would be the same everywhere, so
    // it skips the loop and goes to the outer handler.
    const std::vector<std::string> lines = buffer_lines(e, buffer);
    for (const fs::path& directory : places) {
      try {
        if (std::string why = prepare_directory(directory); !why.empty()) throw why;
        report.saved.push_back(save_lines(directory, recovery_file_name(host_path), e, b, lines));
        report.lines.push_back(not_saved + "; its text is in " + report.saved.back());
        return;
      } catch (const std::string& why) {
        reasons += (reasons.empty() ? "" : "; ") + directory.string() + ": " + why;
      }
    }
    if (places.empty()) reasons = "no HOME, XDG_STATE_HOME or temporary folder for recovery files";
  } catch (const core::RunError& error) {
    reasons = "line store error " + error.code;
  }
  // Reached only when no place took the text, since a success returns from inside the loop.
  report.failures.push_back(host_path + " not saved: " + reasons);
  report.lines.push_back(not_saved + " and its text is LOST: no recovery file could be written (" +
                         reasons + ")");
}

RecoveryReport save_changed_buffers(const core::Editor& e, const std::vector<fs::path>& places) {
  RecoveryReport report;
  for (int buffer = 0; buffer < 2; ++buffer) {
    const core::EditBuffer& b = e.buffers[buffer];
    // A buffer without a file name is not open, and an unchanged one has nothing to lose.
    if (!b.file_name.empty() && b.changed) save_buffer(e, buffer, places, report);
  }
  return report;
}

std::string recovery_message(const std::string& reason, const RecoveryReport& report) {
  // save_buffer adds a line whether it succeeds or fails, so an empty list means that no buffer
  // needed saving.
  return report.lines.empty() ? reason + "; no unsaved changes" : reason;
}

}  // namespace app
