// File handles (3Ch 3Dh 3Eh 3Fh 40h 42h 68h) on host files. Only regular host files are ever
// opened: directories, device nodes, FIFOs and links leading outside the drive are refused.
// The DOS device names (NUL, CON, PRN, AUX, COM1, LPT1, ... with any extension) are ordinary
// file names here: a host file of such a name is opened, and a new one created, like any
// other. The devices the program uses are reached through their own services (console and
// printer output in dos_devices.cpp), never through a file name.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "machine/dos.hpp"
#include "machine/dos_host_file.hpp"
#include "machine/dos_names.hpp"
#include "machine/machine.hpp"

namespace machine::dos {
namespace fs = std::filesystem;
namespace {

constexpr std::size_t first_file_handle = 5;  // 0..4: standard input .. printer
constexpr std::size_t handle_limit = 20;      // a program's handle table, as FILES=20 gives
constexpr std::size_t read_ahead_bytes = 32768;

// Whether the host has every byte written on the handle (those gathered given to it now).
bool gathered_given(OpenFile& file) { return file.behind.flush(); }

HandleResult add_handle(Machine& m, OpenFile file) {
  auto& handles = m.dos.handles;
  if (handles.size() < first_file_handle) handles.resize(first_file_handle);
  for (std::size_t h = first_file_handle; h < handle_limit; ++h) {
    if (h == handles.size()) handles.emplace_back();
    if (!handles[h]) {
      handles[h] = std::move(file);
      return {static_cast<std::uint16_t>(h), DosError::none};
    }
  }
  return {0, DosError::too_many_open_files};
}

OpenFile* find_handle(Machine& m, std::uint16_t handle) {
  auto& handles = m.dos.handles;
  if (handle >= handles.size() || !handles[handle]) return nullptr;
  return &*handles[handle];
}

// Opens without waiting (a FIFO would block) and keeps the descriptor only for a regular file.
HandleResult open_host(Machine& m, const fs::path& path, int flags, mode_t mode,
                       std::uint8_t dos_mode) {
  int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, mode);
  if (fd < 0) return {0, dos_error_of_errno(errno)};
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return {0, DosError::access_denied};
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  OpenFile file;
  file.fd = HostFd(fd);
  file.mode = dos_mode;
  return add_handle(m, std::move(file));
}

// Why an existing entry cannot be used as a file; none when it can.
DosError unusable_entry(const HostEntry& entry) {
  if (!entry.reachable || !entry.is_regular) return DosError::access_denied;
  return DosError::none;
}

// The host name and permission bits a new file takes: those of a file renamed away from this
// name in this directory (the backup step of a save), else the lower-case name and 0666
// less the umask.
struct NewFile {
  std::string host_name;
  mode_t permissions = 0666;
  bool keep_permissions = false;  // and the owner and group
  uid_t owner = 0;
  gid_t group = 0;
};

NewFile new_file_for(Machine& m, const FileLocation& loc) {
  auto& renamed = m.dos.renamed;
  for (auto it = renamed.begin(); it != renamed.end(); ++it) {
    bool named = std::find(it->dos_names.begin(), it->dos_names.end(), loc.name) !=
                 it->dos_names.end();
    if (it->host_dir != loc.dir.host_dir || !named) continue;
    NewFile file{it->host_name, it->permissions, true, it->owner, it->group};
    renamed.erase(it);
    return file;
  }
  return NewFile{dos_names::lower(loc.name)};
}

HandleResult create_new(Machine& m, const FileLocation& loc, std::uint16_t attribute) {
  if (!dos_names::is_creatable_name(loc.name)) return {0, DosError::path_not_found};
  NewFile file = new_file_for(m, loc);
  fs::path path = loc.dir.host_dir / file.host_name;
  HandleResult result =
      open_host(m, path, O_RDWR | O_CREAT | O_EXCL, file.permissions, 2);
  if (result.error != DosError::none) return result;
  mode_t bits = file.keep_permissions ? file.permissions : 0;
  if (attribute & 0x01) {  // created read-only: the handle still writes, as on DOS
    struct stat st {};
    ::fstat(find_handle(m, result.handle)->fd.get(), &st);
    bits = (file.keep_permissions ? file.permissions : st.st_mode & 07777) & ~0222;
  }
  const int fd = find_handle(m, result.handle)->fd.get();
  if (file.keep_permissions) keep_owner(fd, file.owner, file.group);
  if (bits != 0) ::fchmod(fd, bits);
  return result;
}

// Creating over an existing file empties it, in place, so that every hard link to it sees
// the new text. A file the host will not let us write is replaced instead when its directory
// allows (as a rename-and-create would), keeping its spelling, owner and permission bits; a
// link is never replaced so.
HandleResult create_existing(Machine& m, const FileLocation& loc) {
  if (DosError e = unusable_entry(*loc.entry); e != DosError::none) return {0, e};
  fs::path path = loc.host_path();
  HandleResult result = open_host(m, path, O_RDWR | O_TRUNC, 0, 2);
  if (result.error != DosError::access_denied || loc.entry->is_link || ::unlink(path.c_str()) != 0)
    return result;
  result = open_host(m, path, O_RDWR | O_CREAT | O_EXCL, loc.entry->permissions, 2);
  if (result.error == DosError::none) {
    const int fd = find_handle(m, result.handle)->fd.get();
    keep_owner(fd, loc.entry->owner, loc.entry->group);
    ::fchmod(fd, loc.entry->permissions);
  }
  return result;
}

// Something other than a regular file standing at the settings path is never opened.
bool settings_usable(const Machine& m) {
  struct stat st {};
  return ::stat(m.dos.settings_host_file.c_str(), &st) != 0 || S_ISREG(st.st_mode);
}

HandleResult create_settings(Machine& m) {
  if (!settings_usable(m)) return {0, DosError::access_denied};
  std::error_code ec;
  fs::create_directories(m.dos.settings_host_file.parent_path(), ec);
  return open_host(m, m.dos.settings_host_file, O_RDWR | O_CREAT | O_TRUNC, 0666, 2);
}

bool is_no_space(int error) { return error == ENOSPC || error == EDQUOT; }

// The error for gathered bytes the host did not take: a full disk, or what the host said.
DosError lost_bytes_error(const OpenFile& file) {
  const int error = file.behind.lost_error();
  return is_no_space(error) ? DosError::disk_full : dos_error_of_errno(error);
}

// Reads up to `want` bytes from the host file, short only at its end or on an error, which
// is left in `error` (0 for none).
std::size_t read_host(int fd, std::uint8_t* into, std::size_t want, int& error) {
  std::size_t done = 0;
  error = 0;
  while (done < want) {
    ssize_t n = ::read(fd, into + done, want - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errno;
      break;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

// Serves a read of a read-only handle from the piece read ahead, reading the next piece
// when it runs out. An error with nothing read ahead ends the read.
CountResult read_ahead(OpenFile& file, std::uint8_t* into, std::size_t want) {
  std::size_t done = 0;
  while (done < want) {
    if (file.ahead_at == file.ahead_end) {
      int error = 0;
      if (!file.ahead) file.ahead = std::make_unique_for_overwrite<std::uint8_t[]>(read_ahead_bytes);
      file.ahead_end = read_host(file.fd.get(), file.ahead.get(), read_ahead_bytes, error);
      file.ahead_at = 0;
      if (file.ahead_end == 0 && error != 0)
        return {static_cast<std::uint16_t>(done), dos_error_of_errno(error)};
      if (file.ahead_end == 0) break;
    }
    const std::size_t run = std::min(want - done, file.ahead_end - file.ahead_at);
    std::memcpy(into + done, file.ahead.get() + file.ahead_at, run);
    file.ahead_at += run;
    done += run;
  }
  return {static_cast<std::uint16_t>(done), DosError::none};
}

}  // namespace

HandleResult create_file(Machine& m, std::string_view name, std::uint16_t attribute) {
  FileLocation loc;
  if (DosError e = locate_file(m, name, loc); e != DosError::none) return {0, e};
  if (loc.settings) return create_settings(m);
  if (loc.entry && loc.entry->is_directory) return {0, DosError::access_denied};
  return loc.entry ? create_existing(m, loc) : create_new(m, loc, attribute);
}

HandleResult open_file(Machine& m, std::string_view name, OpenMode mode) {
  if (static_cast<int>(mode) > 2) return {0, DosError::invalid_access};
  FileLocation loc;
  if (DosError e = locate_file(m, name, loc); e != DosError::none) return {0, e};
  if (!loc.settings && !loc.entry) return {0, DosError::file_not_found};
  if (loc.entry)
    if (DosError e = unusable_entry(*loc.entry); e != DosError::none) return {0, e};
  if (loc.settings && !settings_usable(m)) return {0, DosError::access_denied};
  constexpr int flags[] = {O_RDONLY, O_WRONLY, O_RDWR};
  return open_host(m, host_path_of(m, loc), flags[static_cast<int>(mode)], 0,
                   static_cast<std::uint8_t>(mode));
}

DosError close_file(Machine& m, std::uint16_t handle) {
  OpenFile* file = find_handle(m, handle);
  if (file == nullptr) return DosError::invalid_handle;
  DosError error = gathered_given(*file) ? DosError::none : lost_bytes_error(*file);
  if (file->written) launch_directory_syncs(m.dos);
  // A file that was written is synced first, so that a disk that cannot take it is told
  // here rather than lost later.
  if (file->written && ::fsync(file->fd.get()) != 0 && is_no_space(errno))
    error = DosError::disk_full;
  // A saved file counts once the rename that kept its backup is on disk too.
  if (file->written) finish_directory_syncs(m.dos);
  if (::close(file->fd.release()) != 0 && is_no_space(errno)) error = DosError::disk_full;
  m.dos.handles[handle].reset();
  return error;
}

CountResult read_file(Machine& m, std::uint16_t handle, std::span<std::uint8_t> buffer) {
  OpenFile* file = find_handle(m, handle);
  if (file == nullptr) return {0, DosError::invalid_handle};
  if (file->mode == static_cast<std::uint8_t>(OpenMode::write)) return {0, DosError::access_denied};
  const std::size_t want = std::min<std::size_t>(buffer.size(), 0xFFFF);
  if (file->mode == static_cast<std::uint8_t>(OpenMode::read))
    return read_ahead(*file, buffer.data(), want);
  if (!gathered_given(*file)) return {0, lost_bytes_error(*file)};
  int error = 0;
  const auto done = static_cast<std::uint16_t>(read_host(file->fd.get(), buffer.data(), want, error));
  return {done, error != 0 ? dos_error_of_errno(error) : DosError::none};
}

CountResult write_file(Machine& m, std::uint16_t handle, std::span<const std::uint8_t> data) {
  OpenFile* file = find_handle(m, handle);
  if (file == nullptr) return {0, DosError::invalid_handle};
  if (file->mode == static_cast<std::uint8_t>(OpenMode::read)) return {0, DosError::access_denied};
  std::size_t want = std::min<std::size_t>(data.size(), 0xFFFF), done = 0;
  file->written = true;
  if (file->behind.take(file->fd.get(), data.first(want)))
    return {static_cast<std::uint16_t>(want), DosError::none};
  if (!gathered_given(*file)) {  // those bytes are lost: this write and every later one fail
    const DosError error = lost_bytes_error(*file);
    return {0, error == DosError::disk_full ? DosError::none : error};  // full: a short count
  }
  if (want == 0) {
    off_t at = ::lseek(file->fd.get(), 0, SEEK_CUR);
    if (at < 0 || ::ftruncate(file->fd.get(), at) != 0)
      return {0, is_no_space(errno) ? DosError::none : dos_error_of_errno(errno)};
    return {0, DosError::none};
  }
  while (done < want) {
    ssize_t n = ::write(file->fd.get(), data.data() + done, want - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && is_no_space(errno)) break;  // DOS tells a full disk by a short count
    if (n < 0) return {static_cast<std::uint16_t>(done), dos_error_of_errno(errno)};
    done += static_cast<std::size_t>(n);
  }
  return {static_cast<std::uint16_t>(done), DosError::none};
}

SeekResult seek_file(Machine& m, std::uint16_t handle, std::int32_t offset, SeekOrigin from) {
  OpenFile* file = find_handle(m, handle);
  if (file == nullptr) return {0, DosError::invalid_handle};
  if (static_cast<int>(from) > 2) return {0, DosError::invalid_function};
  if (!gathered_given(*file)) return {0, lost_bytes_error(*file)};
  constexpr int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  // The host position stands past what was read ahead and not yet handed out.
  const off_t unread = static_cast<off_t>(file->ahead_end - file->ahead_at);
  const off_t by = from == SeekOrigin::current ? offset - unread : offset;
  off_t at = ::lseek(file->fd.get(), by, whence[static_cast<int>(from)]);
  if (at < 0) return {0, DosError::invalid_function};
  file->ahead_at = file->ahead_end = 0;
  return {static_cast<std::uint32_t>(std::min<off_t>(at, 0xFFFFFFFF)), DosError::none};
}

DosError commit_file(Machine& m, std::uint16_t handle) {
  OpenFile* file = find_handle(m, handle);
  if (file == nullptr) return DosError::invalid_handle;
  const bool given = gathered_given(*file);
  launch_directory_syncs(m.dos);
  const bool synced = given && ::fsync(file->fd.get()) == 0;
  finish_directory_syncs(m.dos);
  if (!given) return lost_bytes_error(*file);
  if (synced) {
    file->written = false;  // nothing left for close to sync
    return DosError::none;
  }
  return is_no_space(errno) ? DosError::disk_full : dos_error_of_errno(errno);
}

void settle_files(Machine& m) {
  for (std::optional<OpenFile>& file : m.dos.handles)
    if (file) gathered_given(*file);  // a loss shows at the handle's next use
  launch_directory_syncs(m.dos);
}

}  // namespace machine::dos
