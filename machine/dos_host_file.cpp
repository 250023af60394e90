/*
 * Owns host descriptors, turns host errors into DOS codes and batches directory flushes. A flush
 * moves through two lists in DosState: a path waits in directory_syncs_due until a launch turns it
 * into a future in directory_syncs. Finishing launches whatever is still due before it waits.
 */
#include "machine/dos_host_file.hpp"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "machine/machine.hpp"

namespace machine {

HostFd& HostFd::operator=(HostFd&& other) noexcept {
  // Without this test a self-move would close the descriptor and then keep its dead number.
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.release();
  }
  return *this;
}

HostFd::~HostFd() {
  if (fd_ >= 0) ::close(fd_);
}

int HostFd::release() {
  int fd = fd_;
  // -1 marks the object as empty, so its destructor won't close a descriptor the caller now owns.
  fd_ = -1;
  return fd;
}

namespace {

// host errno -> DOS error code
struct ErrnoMapping {
  int host;
  DosError dos;
};
constexpr ErrnoMapping errno_mappings[] = {
    {ENOENT, DosError::file_not_found},       {ENOTDIR, DosError::path_not_found},
    {ENAMETOOLONG, DosError::path_not_found}, {ELOOP, DosError::path_not_found},
    {EACCES, DosError::access_denied},        {EPERM, DosError::access_denied},
    {EROFS, DosError::access_denied},         {EISDIR, DosError::access_denied},
    {EEXIST, DosError::access_denied},        {ETXTBSY, DosError::access_denied},
    {EMFILE, DosError::too_many_open_files},  {ENFILE, DosError::too_many_open_files},
    {ENOSPC, DosError::disk_full},            {EDQUOT, DosError::disk_full},
    {EXDEV, DosError::not_same_device},       {EBADF, DosError::invalid_handle},
};

}  // namespace

DosError dos_error_of_errno(int error) {
  for (const ErrnoMapping& mapping : errno_mappings)
    if (mapping.host == error) return mapping.dos;
  return DosError::general_failure;
}

std::filesystem::path host_path_of(const Machine& m, const FileLocation& loc) {
  return loc.settings ? m.dos.settings_host_file : loc.host_path();
}

void keep_owner(int fd, uid_t owner, gid_t group) {
  // A refused call changes neither id, so the group is retried alone, with -1 leaving the owner as
  // it is. If the owner is already the effective user, a retry would ask for the same change
  // again.
  if (::fchown(fd, owner, group) != 0 && owner != ::geteuid()) {
    [[maybe_unused]] const int group_only = ::fchown(fd, static_cast<uid_t>(-1), group);
  }
}

void sync_directory(const std::filesystem::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

void queue_directory_sync(DosState& dos, const std::filesystem::path& dir) {
  // Several renames in one directory before a launch cost one flush. A flush already launched
  // doesn't count, since it may have missed the newer rename.
  if (std::find(dos.directory_syncs_due.begin(), dos.directory_syncs_due.end(), dir) ==
      dos.directory_syncs_due.end())
    dos.directory_syncs_due.push_back(dir);
}

void launch_directory_syncs(DosState& dos) {
  // The future must be stored: a discarded one from std::async blocks in its destructor until the
  // flush ends. The thread gets its own copy of the path, so the due list can be cleared at once.
  for (const std::filesystem::path& dir : dos.directory_syncs_due)
    dos.directory_syncs.push_back(std::async(std::launch::async, sync_directory, dir));
  dos.directory_syncs_due.clear();
}

void finish_directory_syncs(DosState& dos) {
  launch_directory_syncs(dos);
  for (std::future<void>& sync : dos.directory_syncs) sync.wait();
  dos.directory_syncs.clear();
}

}  // namespace machine
