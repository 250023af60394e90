// The machines' character set, code page 437, for text that crosses to Unicode: each byte's
// character and back. Bytes 00h-7Fh stand for themselves here (control codes included); the
// glyphs the screen shows for 01h-1Fh and 7Fh are the display's business.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "host/utf8.hpp"

namespace machine {

// The character of the UTF-8 sequence at `at` (see host::next_utf8_character).
inline std::optional<char32_t> next_utf8_character(std::string_view text, std::size_t& at) {
  return host::next_utf8_character(text, at);
}

// The UTF-8 form of the character of `byte`: the byte itself below 80h, else its code page
// 437 character (2 or 3 bytes).
std::string_view code_page_utf8(std::uint8_t byte);

// The byte whose character is `code_point`: itself below 80h, else the one byte of 80h-FFh
// with exactly that character; nothing when the code page lacks it.
std::optional<std::uint8_t> code_page_byte(char32_t code_point);

}  // namespace machine
