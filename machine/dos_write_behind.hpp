// DOS's own buffering of a handle's writes: consecutive writes are gathered and given to the
// host in pieces of up to gather_bytes, as DOS's buffers did, so that a file written in small
// records costs a few host writes. Only on a disk with room to spare (room_to_gather free),
// so that the write that fills a disk is still the one whose count comes back short; and
// each gathered piece stays registered with host::write_behind until the host has it, so
// that a crash of the program writes it out. Anything else done with the handle (read,
// seek, truncate, commit, close), and the machine waiting for a key, gives the host the
// gathered bytes first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace machine {

inline constexpr std::size_t gather_bytes = 32768;
inline constexpr std::uint64_t room_to_gather = std::uint64_t{64} << 20;

class WriteBehind {
 public:
  WriteBehind() = default;
  WriteBehind(WriteBehind&& other) noexcept;
  WriteBehind& operator=(WriteBehind&& other) noexcept;
  WriteBehind(const WriteBehind&) = delete;
  WriteBehind& operator=(const WriteBehind&) = delete;
  // Gives the host what is still held (best effort: nobody is left to tell of a failure).
  ~WriteBehind();

  // Takes `data`, to be written on `fd` at its position, when it may be gathered; false when
  // the caller must write it itself, after flush().
  bool take(int fd, std::span<const std::uint8_t> data);
  // Gives the host the gathered bytes; false when it did not take them all. Bytes the host
  // did not take are lost, and every later flush fails too: lost_error() is the host's
  // error for them (ENOSPC when it only took fewer), 0 while nothing was lost.
  bool flush();
  int lost_error() const { return lost_error_; }

 private:
  bool start(int fd, std::size_t count);
  void drop();

  std::unique_ptr<std::uint8_t[]> bytes_;
  std::uint32_t count_ = 0;
  std::uint32_t at_ = 0;  // host file offset of bytes_[0]
  int fd_ = -1;
  int slot_ = -1;         // host::write_behind slot while bytes_ exists
  int lost_error_ = 0;
};

}  // namespace machine
