#include "host/write_behind.hpp"

#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace host::write_behind {
namespace {

// Offset and count in one word, so that a handler never reads one without the other.
std::uint64_t packed(std::uint32_t at, std::uint32_t count) {
  return static_cast<std::uint64_t>(at) << 32 | count;
}

struct Slot {
  std::atomic<int> fd{-1};
  std::atomic<const std::uint8_t*> bytes{nullptr};
  std::atomic<std::uint64_t> held{0};
};

// Shared with the signal handlers; it can live nowhere else.
constexpr int slot_count = 32;
Slot slots[slot_count];

void write_piece(int fd, const std::uint8_t* bytes, std::uint64_t held) {
  std::uint32_t count = static_cast<std::uint32_t>(held);
  off_t at = static_cast<off_t>(held >> 32);
  while (count > 0) {
    const ssize_t n = ::pwrite(fd, bytes, count, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    at += n;
    count -= static_cast<std::uint32_t>(n);
  }
}

}  // namespace

int claim(int fd, const std::uint8_t* bytes) {
  // The descriptor goes in last: a handler looks at a slot only once it has one.
  for (int i = 0; i < slot_count; ++i) {
    if (slots[i].fd.load() >= 0) continue;
    slots[i].held.store(0);
    slots[i].bytes.store(bytes);
    slots[i].fd.store(fd);
    return i;
  }
  return -1;
}

void hold(int slot, std::uint32_t at, std::uint32_t count) {
  slots[slot].held.store(packed(at, count), std::memory_order_release);
}

void release(int slot) {
  slots[slot].held.store(0);
  slots[slot].fd.store(-1);
}

void flush_all() {
  const int saved_errno = errno;
  for (Slot& slot : slots) {
    const int fd = slot.fd.load();
    if (fd < 0) continue;
    const std::uint64_t held = slot.held.load(std::memory_order_acquire);
    if (static_cast<std::uint32_t>(held) != 0) write_piece(fd, slot.bytes.load(), held);
  }
  errno = saved_errno;
}

}  // namespace host::write_behind
