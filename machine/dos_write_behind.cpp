/*
 * Copies small writes into one heap block and hands them to the host together. take() opens a
 * piece through start() when none is held, then appends; flush() empties it but keeps block and
 * slot for the next piece. Writing uses the descriptor's own position, so that must not move while
 * bytes are held; at_ only informs the registry.
 */
#include "machine/dos_write_behind.hpp"

#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <utility>

#include "host/write_behind.hpp"

namespace machine {
namespace {

// Whether the disk of `fd` has room to spare for writes gathered ahead of the host.
bool disk_has_room(int fd) {
  struct statvfs fs {};
  return ::fstatvfs(fd, &fs) == 0 &&
         static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize >= room_to_gather;
}

}  // namespace

WriteBehind::WriteBehind(WriteBehind&& other) noexcept { *this = std::move(other); }

WriteBehind& WriteBehind::operator=(WriteBehind&& other) noexcept {
  if (this == &other) return *this;
  // Bytes held here must go out through the old fd_ before block and slot are replaced.
  flush();
  drop();
  bytes_ = std::move(other.bytes_);
  count_ = std::exchange(other.count_, 0);
  at_ = other.at_;
  fd_ = std::exchange(other.fd_, -1);
  slot_ = std::exchange(other.slot_, -1);
  lost_error_ = std::exchange(other.lost_error_, 0);
  return *this;
}

WriteBehind::~WriteBehind() {
  flush();
  drop();
}

void WriteBehind::drop() {
  // Released before the block is freed, as the slot was claimed with its address.
  if (slot_ >= 0) host::write_behind::release(slot_);
  slot_ = -1;
  bytes_.reset();
}

// A new piece at the position of `fd`, for `count` bytes to begin with.
bool WriteBehind::start(int fd, std::size_t count) {
  if (count > gather_bytes || !disk_has_room(fd)) return false;
  const off_t at = ::lseek(fd, 0, SEEK_CUR);
  // A whole piece must fit below 4 GiB, since at_ has 32 bits; an unseekable descriptor gives -1.
  if (at < 0 || static_cast<std::uint64_t>(at) + gather_bytes > std::numeric_limits<std::uint32_t>::max())
    return false;
  if (!bytes_) {
    bytes_ = std::make_unique_for_overwrite<std::uint8_t[]>(gather_bytes);
    slot_ = host::write_behind::claim(fd, bytes_.get());
    if (slot_ < 0) {
      bytes_.reset();
      return false;
    }
  }
  fd_ = fd;
  at_ = static_cast<std::uint32_t>(at);
  return true;
}

bool WriteBehind::take(int fd, std::span<const std::uint8_t> data) {
  if (lost_error_ != 0 || data.empty()) return false;
  // With 32000 bytes held, 1000 more exceed 32768: the old piece is flushed and a new one started.
  if (count_ + data.size() > gather_bytes && !flush()) return false;
  if (count_ == 0 && !start(fd, data.size())) return false;
  std::memcpy(bytes_.get() + count_, data.data(), data.size());
  count_ += static_cast<std::uint32_t>(data.size());
  // Registered after the copy, so the length never covers bytes not yet there.
  host::write_behind::hold(slot_, at_, count_);
  return true;
}

bool WriteBehind::flush() {
  if (count_ == 0) return lost_error_ == 0;
  std::uint32_t done = 0;
  while (done < count_ && lost_error_ == 0) {
    const ssize_t n = ::write(fd_, bytes_.get() + done, count_ - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) lost_error_ = n < 0 ? errno : ENOSPC;
    else done += static_cast<std::uint32_t>(n);
  }
  // Cleared even after a failure, so lost bytes are not retried.
  count_ = 0;
  host::write_behind::hold(slot_, at_, 0);
  return lost_error_ == 0;
}

}  // namespace machine
