// Where the lines of read text end: the first LF, CR or 1Ah of the bytes, and whether the
// bytes before it are ASCII. Every byte of a file read passes here, so it is looked for many
// bytes a step: 64 at once where the processor compares 64 bytes in one instruction
// (AVX-512BW), else in four steps of 16 (SSE2, every x86-64 processor), else byte by byte.
// Inline, as the reading calls it for every line.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
// The C library's record of the processor's features. Its header is C: strict C++ under
// clang has no _Bool, which GNU C++ takes as bool.
#if defined(__clang__) && !defined(_Bool)
#define _Bool bool
#include <sys/platform/x86.h>
#undef _Bool
#else
#include <sys/platform/x86.h>
#endif
#endif

#include "files/text_format.hpp"

namespace files {
namespace line_scan {

inline constexpr char end_of_text = static_cast<char>(end_of_text_mark);

inline bool is_stop(char c) { return c == '\n' || c == '\r' || c == end_of_text; }

// Of the 64 bytes from `bytes`, a bit for each LF, CR or 1Ah, and in `high` one for each
// byte that is not ASCII: in every way this processor has (the tests hold them alike).
inline std::uint64_t stops_one_by_one(const char* bytes, std::uint64_t& high) {
  std::uint64_t stops = 0;
  high = 0;
  for (int i = 0; i < 64; ++i) {
    stops |= std::uint64_t{is_stop(bytes[i])} << i;
    high |= std::uint64_t{static_cast<unsigned char>(bytes[i]) >= 0x80} << i;
  }
  return stops;
}

#if defined(__SSE2__)
// The same of 16 bytes.
inline unsigned stops_in_16(const char* bytes, unsigned& high) {
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(b, _mm_set1_epi8('\n')),
                                                 _mm_cmpeq_epi8(b, _mm_set1_epi8('\r'))),
                                    _mm_cmpeq_epi8(b, _mm_set1_epi8(end_of_text)));
  high = static_cast<unsigned>(_mm_movemask_epi8(b));
  return static_cast<unsigned>(_mm_movemask_epi8(hits));
}

inline std::uint64_t stops_by_sixteen(const char* bytes, std::uint64_t& high) {
  std::uint64_t stops = 0;
  high = 0;
  for (int k = 0; k < 4; ++k) {
    unsigned part_high = 0;
    stops |= std::uint64_t{stops_in_16(bytes + 16 * k, part_high)} << (16 * k);
    high |= std::uint64_t{part_high} << (16 * k);
  }
  return stops;
}
#endif

#if defined(__x86_64__)
// As the C library found at its start (asking the processor again is slow on a virtual
// machine).
inline const bool processor_compares_64_bytes = CPU_FEATURE_ACTIVE(AVX512BW);

[[gnu::target("avx512f,avx512bw")]] inline std::uint64_t stops_at_once(const char* bytes, std::uint64_t& high) {
  const __m512i b = _mm512_loadu_si512(bytes);
  high = _mm512_movepi8_mask(b);
  return _mm512_cmpeq_epi8_mask(b, _mm512_set1_epi8('\n')) | _mm512_cmpeq_epi8_mask(b, _mm512_set1_epi8('\r')) |
         _mm512_cmpeq_epi8_mask(b, _mm512_set1_epi8(end_of_text));
}
#endif

// The stops of 64 bytes, the fastest way the processor has.
inline std::uint64_t stops_in_64(const char* bytes, std::uint64_t& high) {
#if defined(__x86_64__)
  if (processor_compares_64_bytes) return stops_at_once(bytes, high);
#endif
#if defined(__SSE2__)
  return stops_by_sixteen(bytes, high);
#else
  return stops_one_by_one(bytes, high);
#endif
}

// The offset of the first stop in `stops`, `ascii` cleared when a byte before it or any of
// `high_before` is not ASCII.
inline std::size_t first_of(std::uint64_t stops, std::uint64_t high, std::uint64_t high_before, bool& ascii) {
  const int at = std::countr_zero(stops);
  if ((high_before | (high & ((std::uint64_t{1} << at) - 1))) != 0) ascii = false;
  return static_cast<std::size_t>(at);
}

}  // namespace line_scan

// The offset of the first LF, CR or 1Ah among the `n` bytes from `begin`, or n; `ascii`
// cleared when a byte before it is not ASCII. 64 bytes a step while that many are left (a
// line of ordinary length then ends in the first step, without a branch that depends on its
// length), then 16, then byte by byte.
inline std::size_t first_stop(const char* begin, std::size_t n, bool& ascii) {
  using namespace line_scan;
  std::size_t i = 0;
  std::uint64_t high_before = 0;
  for (; i + 64 <= n; i += 64) {
    std::uint64_t high = 0;
    if (const std::uint64_t stops = stops_in_64(begin + i, high)) return i + first_of(stops, high, high_before, ascii);
    high_before |= high;
  }
  if (high_before != 0) ascii = false;
#if defined(__SSE2__)
  unsigned high_before_16 = 0;
  for (; i + 16 <= n; i += 16) {
    unsigned high = 0;
    if (const unsigned stops = stops_in_16(begin + i, high)) return i + first_of(stops, high, high_before_16, ascii);
    high_before_16 |= high;
  }
  if (high_before_16 != 0) ascii = false;
#endif
  for (; i < n && !is_stop(begin[i]); ++i)
    if (static_cast<unsigned char>(begin[i]) >= 0x80) ascii = false;
  return i;
}

}  // namespace files
