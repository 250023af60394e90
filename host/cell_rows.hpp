// Rows of shown cells compared fast, for the renderer's estimates: each cell packed into a
// word, bit masks of the cells that differ, and what redrawing a row costs about. Internal to
// the renderer; inline, since it compares hundreds of pairs of rows a frame.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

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

#include "host/renderer_writer.hpp"

namespace host::render_detail {

// A cell's look in 32 bits, equal where the cells are equal: rows of these compare four
// cells at a time.
using PackedRow = std::array<std::uint32_t, columns>;

// A cell in memory as a word, little-endian: glyph, foreground, background, blink |
// underline, reverse, known, unused (0). The last four are 0 or 1, so the high half folds
// into three bits above blink.
inline std::uint32_t packed_word(std::uint64_t cell) {
  const auto high = static_cast<std::uint32_t>(cell >> 32);
  return static_cast<std::uint32_t>(cell) | ((high | high >> 7 | high >> 14) & 7) << 25;
}

inline std::uint32_t packed(const ShownCell& c) {
  if constexpr (std::endian::native == std::endian::little) return packed_word(std::bit_cast<std::uint64_t>(c));
  const Style& s = c.style;
  return c.ch | std::uint32_t{s.fg} << 8 | std::uint32_t{s.bg} << 16 | std::uint32_t{s.blink} << 24 |
         std::uint32_t{s.underline} << 25 | std::uint32_t{s.reverse} << 26 | std::uint32_t{c.known} << 27;
}

// Packs the row's cells into `row`: on SSE2 four cells a step, as packed_word does.
inline void pack_row(Row cells, PackedRow& row) {
#if defined(__SSE2__)
  if constexpr (std::endian::native == std::endian::little) {
    const __m128i low_bits = _mm_set1_epi64x(7);
    auto two = [&](int c) {  // cells c and c + 1: each packed word in the low half of its lane
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + c));
      const __m128i high = _mm_srli_epi64(v, 32);
      const __m128i folded = _mm_or_si128(_mm_or_si128(high, _mm_srli_epi64(high, 7)), _mm_srli_epi64(high, 14));
      const __m128i packed = _mm_or_si128(v, _mm_slli_epi64(_mm_and_si128(folded, low_bits), 25));
      return _mm_shuffle_epi32(packed, _MM_SHUFFLE(2, 0, 2, 0));
    };
    for (int c = 0; c < columns; c += 4)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row.data() + c), _mm_unpacklo_epi64(two(c), two(c + 2)));
    return;
  }
#endif
  for (int c = 0; c < columns; ++c) row[c] = packed(cells[c]);
}

// Copies `count` cells (as 64-bit words) sixteen bytes a step: the compiler makes a short
// copy of unknown length a string move, whose start-up costs more than such a copy.
template <typename To, typename From>
inline void copy_words(To* to, const From* from, int count) {
  static_assert(sizeof(To) == 8 && sizeof(From) == 8 && std::is_trivially_copyable_v<To> &&
                std::is_trivially_copyable_v<From>);
  int i = 0;
#if defined(__SSE2__)
  for (; i + 2 <= count; i += 2)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
#endif
  if (i < count) std::memcpy(static_cast<void*>(to + i), from + i, 8);
}

// The text area's rows packed, for comparing many pairs of them.
struct PackedScreen {
  PackedRow row[rows];

  explicit PackedScreen(Row cells) {
    for (int r = text_top; r < rows; ++r) pack_row(cells + r * columns, row[r]);
  }
};

// Bit c set where cell c of the rows differs.
using CellMask = unsigned __int128;

// Cells [a, b) of a row.
inline CellMask cells_between(int a, int b) {
  auto below = [](int n) { return (CellMask{1} << n) - 1; };
  return a < b ? below(b) & ~below(a) : 0;
}

constexpr CellMask all_cells = (CellMask{1} << columns) - 1;

// The lowest and the highest cell set in `m` (not empty).
inline int first_cell(CellMask m) {
  const auto low = static_cast<std::uint64_t>(m);
  return low != 0 ? __builtin_ctzll(low) : 64 + __builtin_ctzll(static_cast<std::uint64_t>(m >> 64));
}
inline int last_cell(CellMask m) {
  const auto high = static_cast<std::uint64_t>(m >> 64);
  return high != 0 ? 127 - __builtin_clzll(high) : 63 - __builtin_clzll(static_cast<std::uint64_t>(m));
}

// Rows are compared four cells an instruction on every x86-64 processor (SSE2) and sixteen
// where the processor can (AVX-512F); cell by cell elsewhere, which also tells what the faster
// ways must give.

// Bit c set where cell c of the rows differs, cell by cell.
inline CellMask changed_cells_one_by_one(const std::uint32_t* shown, const std::uint32_t* target) {
  CellMask m = 0;
  for (int c = 0; c < columns; ++c) m |= static_cast<CellMask>(shown[c] != target[c]) << c;
  return m;
}

// Bit c set where cell c of the row, its bits `bits` taken, equals `value`, cell by cell.
inline CellMask cells_where_one_by_one(const std::uint32_t* row, std::uint32_t bits, std::uint32_t value) {
  CellMask m = 0;
  for (int c = 0; c < columns; ++c) m |= static_cast<CellMask>((row[c] & bits) == value) << c;
  return m;
}

#if defined(__SSE2__)
// The cells for which `compare(c)` (four cells from c, all bits set where they match) matches:
// sixteen cells a step, four compares of four packed to one byte a cell, one bit a cell.
template <typename Compare>
inline CellMask cells_matching(const Compare& compare) {
  static_assert(columns % 16 == 0);
  CellMask found = 0;
  for (int c = 0; c < columns; c += 16) {
    const __m128i low = _mm_packs_epi32(compare(c), compare(c + 4));
    const __m128i high = _mm_packs_epi32(compare(c + 8), compare(c + 12));
    const auto hits = static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_packs_epi16(low, high)));
    found |= static_cast<CellMask>(hits) << c;
  }
  return found;
}

inline CellMask changed_cells_by_four(const std::uint32_t* shown, const std::uint32_t* target) {
  const CellMask equal = cells_matching([&](int c) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(shown + c));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(target + c));
    return _mm_cmpeq_epi32(a, b);
  });
  return ~equal & all_cells;
}

inline CellMask cells_where_by_four(const std::uint32_t* row, std::uint32_t bits, std::uint32_t value) {
  const __m128i mask = _mm_set1_epi32(static_cast<int>(bits));
  const __m128i wanted = _mm_set1_epi32(static_cast<int>(value));
  return cells_matching([&](int c) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + c));
    return _mm_cmpeq_epi32(_mm_and_si128(a, mask), wanted);
  });
}
#endif

#if defined(__x86_64__)
// Whether the processor has AVX-512F and the system keeps its registers, as the C library
// found at its start: asking the processor again (CPUID) takes some ten microseconds a
// question on a virtual machine.
inline const bool processor_compares_sixteen = CPU_FEATURE_ACTIVE(AVX512F);

// The five masks of sixteen cells as one.
inline CellMask joined_sixteens(const std::uint64_t (&found)[5]) {
  return static_cast<CellMask>(found[4]) << 64 | (found[0] | found[1] << 16 | found[2] << 32 | found[3] << 48);
}

[[gnu::target("avx512f")]] inline CellMask changed_cells_by_sixteen(const std::uint32_t* shown,
                                                                   const std::uint32_t* target) {
  static_assert(columns == 5 * 16);
  std::uint64_t found[5];
  for (int i = 0; i < 5; ++i)
    found[i] = _mm512_cmpneq_epi32_mask(_mm512_loadu_si512(shown + 16 * i), _mm512_loadu_si512(target + 16 * i));
  return joined_sixteens(found);
}

[[gnu::target("avx512f")]] inline CellMask cells_where_by_sixteen(const std::uint32_t* row, std::uint32_t bits,
                                                                 std::uint32_t value) {
  const __m512i mask = _mm512_set1_epi32(static_cast<int>(bits));
  const __m512i wanted = _mm512_set1_epi32(static_cast<int>(value));
  std::uint64_t found[5];
  for (int i = 0; i < 5; ++i)
    found[i] = _mm512_cmpeq_epi32_mask(_mm512_and_si512(_mm512_loadu_si512(row + 16 * i), mask), wanted);
  return joined_sixteens(found);
}
#endif

// Bit c set where cell c of the rows differs.
inline CellMask changed_cells(const std::uint32_t* shown, const std::uint32_t* target) {
#if defined(__x86_64__)
  if (processor_compares_sixteen) return changed_cells_by_sixteen(shown, target);
#endif
#if defined(__SSE2__)
  return changed_cells_by_four(shown, target);
#else
  return changed_cells_one_by_one(shown, target);
#endif
}

// The bits of a packed cell that tell a blank (is_blank): the glyph, underline and reverse.
constexpr std::uint32_t blank_bits = 0xFFu | 1u << 25 | 1u << 26;

// Bit c set where cell c of the row, its bits `bits` taken, equals `value`.
inline CellMask cells_where(const std::uint32_t* row, std::uint32_t bits, std::uint32_t value) {
#if defined(__x86_64__)
  if (processor_compares_sixteen) return cells_where_by_sixteen(row, bits, value);
#endif
#if defined(__SSE2__)
  return cells_where_by_four(row, bits, value);
#else
  return cells_where_one_by_one(row, bits, value);
#endif
}

// Bit c set where cell c of the row is a glyph, not a blank.
inline CellMask glyph_cells(const PackedRow& row) {
  return ~cells_where(row.data(), blank_bits, ' ') & all_cells;
}

#if defined(__x86_64__) && !defined(__POPCNT__)
// Whether the processor counts bits itself (POPCNT): every x86-64 processor of the last
// fifteen years does, but the baseline instruction set the programs are built for lacks it.
inline const bool processor_counts_bits = CPU_FEATURE_ACTIVE(POPCNT);
#endif

// Bits set, counted inline: std::popcount is a library call where the instruction set built
// for lacks the processor's own instruction (POPCNT).
inline int count_bits_inline(std::uint64_t x) {
  x = x - ((x >> 1) & 0x5555555555555555ull);
  x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return static_cast<int>((x * 0x0101010101010101ull) >> 56);
}

// Bits set: by the processor's instruction where it has it.
inline int count_bits(std::uint64_t x) {
#if defined(__POPCNT__)
  return __builtin_popcountll(x);
#else
#if defined(__x86_64__)
  if (processor_counts_bits) {
    std::uint64_t n;
    asm("popcnt %1, %0" : "=r"(n) : "rm"(x) : "cc");
    return static_cast<int>(n);
  }
#endif
  return count_bits_inline(x);
#endif
}

inline int count_cells(CellMask m) {
  return count_bits(static_cast<std::uint64_t>(m)) + count_bits(static_cast<std::uint64_t>(m >> 64));
}

// About the bytes redrawing a row takes: its changed cells, and a move for each run of them
// that follows more than three unchanged cells (or starts the row). The renderer compares
// hundreds of pairs of rows a frame, and rows of new text differ at random: the cells are
// compared several at a time and counted without branches.
inline int row_cost(const PackedRow& shown, const PackedRow& target) {
  const CellMask m = changed_cells(shown.data(), target.data());
  const CellMask after_gap = m & ~(m << 1 | m << 2 | m << 3 | m << 4);
  return count_cells(m) + 7 * count_cells(after_gap);
}

// Where the row's end of blanks like its last cell begins (columns when it ends in a glyph).
inline int blank_tail(const PackedRow& row) {
  const std::uint32_t last = row[columns - 1];
  if ((last & blank_bits) != ' ') return columns;
  const CellMask unlike_end = ~cells_where(row.data(), 0xFFFFFFFFu, last) & all_cells;
  return unlike_end == 0 ? 0 : last_cell(unlike_end) + 1;
}

}  // namespace host::render_detail
