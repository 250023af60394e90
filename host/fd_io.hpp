// Plain file-descriptor I/O that survives signals and short writes.
#pragma once

#include <string_view>

namespace host {

enum class WriteResult { done, hung_up, failed };

// Writes all of `data` to `fd`: retries after EINTR and short counts, waits with poll when the
// descriptor reports EAGAIN (someone else made it non-blocking). EIO and EPIPE mean the other
// end is gone.
WriteResult write_all(int fd, std::string_view data);

}  // namespace host
