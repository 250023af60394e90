/*
 * Converts between code page 437 bytes and Unicode. Below 80h both directions are the identity;
 * above it the host's code page functions give the characters, and the way back searches a sorted
 * table built from them on first use.
 */
#include "machine/code_page.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "host/cp437.hpp"

namespace machine {
namespace {

constexpr int first_high_byte = 0x80;

// The characters of 80h-FFh with their bytes, sorted by character.
using Reverse = std::array<std::pair<char32_t, std::uint8_t>, 256 - first_high_byte>;

Reverse make_reverse() {
  Reverse table{};
  for (int i = first_high_byte; i < 256; ++i) {
    const auto byte = static_cast<std::uint8_t>(i);
    table[static_cast<std::size_t>(i - first_high_byte)] = {host::cp437_glyph(byte), byte};
  }
  std::sort(table.begin(), table.end());
  return table;
}

}  // namespace

std::string_view code_page_utf8(std::uint8_t byte) {
  // Static, because the returned view points into it; byte 00h gives a view of length 1, not an
  // empty one.
  static constexpr std::array<char, 128> ascii = [] {
    std::array<char, 128> a{};
    for (int i = 0; i < 128; ++i) a[static_cast<std::size_t>(i)] = static_cast<char>(i);
    return a;
  }();
  if (byte < first_high_byte) return {&ascii[byte], 1};
  return host::cp437_utf8(byte);
}

std::optional<std::uint8_t> code_page_byte(char32_t code_point) {
  if (code_point < first_high_byte) return static_cast<std::uint8_t>(code_point);
  static const Reverse reverse = make_reverse();
  // Pairs compare by character first, and byte 0 is the least partner, so an equal character is
  // never skipped.
  const auto it = std::lower_bound(reverse.begin(), reverse.end(), std::pair{code_point, std::uint8_t{0}});
  if (it == reverse.end() || it->first != code_point) return std::nullopt;
  return it->second;
}

}  // namespace machine
