// Where the lines of read text end: the first LF, CR or 1Ah of the bytes, and whether the
// bytes before it are ASCII. Every byte of a file read passes here, so it is looked for many
// bytes a step: 64 at once where the processor compares 64 bytes in one instruction
// (AVX-512BW), else in four steps of 16 (SSE2, every x86-64 processor), else byte by byte.
#pragma once

#include <cstddef>
#include <cstdint>

namespace files {

// The offset of the first LF, CR or 1Ah among the `n` bytes from `begin`, or n; `ascii`
// cleared when a byte before it is not ASCII.
std::size_t first_stop(const char* begin, std::size_t n, bool& ascii);

namespace line_scan {

// Of the 64 bytes from `bytes`, a bit for each LF, CR or 1Ah, and in `high` one for each
// byte that is not ASCII: in every way this processor has (the tests hold them alike).
std::uint64_t stops_one_by_one(const char* bytes, std::uint64_t& high);
#if defined(__SSE2__)
std::uint64_t stops_by_sixteen(const char* bytes, std::uint64_t& high);
#endif
#if defined(__x86_64__)
extern const bool processor_compares_64_bytes;
std::uint64_t stops_at_once(const char* bytes, std::uint64_t& high);
#endif

}  // namespace line_scan
}  // namespace files
