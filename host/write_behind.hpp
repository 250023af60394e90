// Bytes that the program has taken to write to a file, reported as written, and not yet given
// to the host: held where the handler of a fatal signal can still write them out (flush_all)
// before the program ends, so that a crash loses nothing the program was told is written.
//
// A fixed table of slots, each naming its owner's bytes; the handlers touch nothing else.
// Slots are claimed, held and released by one thread.
#pragma once

#include <cstddef>
#include <cstdint>

namespace host::write_behind {

// A free slot for the bytes at `bytes` (which stay where they are while it is held) that
// belong to descriptor `fd`; -1 when every slot is taken.
int claim(int fd, const std::uint8_t* bytes);
// The slot's first `count` bytes belong at file offset `at` (0 bytes: nothing held).
void hold(int slot, std::uint32_t at, std::uint32_t count);
// Frees the slot (nothing held any more).
void release(int slot);
// Writes every held piece at its offset. Async-signal-safe; a piece written twice is the same.
void flush_all();

}  // namespace host::write_behind
