/*
 * Writes all of a buffer to a descriptor, continuing after short or interrupted writes, and
 * reports a hang-up apart from other errors.
 */
#include "host/fd_io.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace host {

WriteResult write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n > 0) {
      data.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // Waits for room instead of spinning; after 100 ms the write is simply tried again.
      pollfd p{fd, POLLOUT, 0};
      ::poll(&p, 1, 100);
      continue;
    }
    if (n < 0 && (errno == EIO || errno == EPIPE)) return WriteResult::hung_up;
    return WriteResult::failed;
  }
  return WriteResult::done;
}

}  // namespace host
