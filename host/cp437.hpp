// Code page 437: the glyph every byte shows on screen, and the byte a typed character stands for.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace host {

// The Unicode glyph of screen byte `byte`. 00h shows as a blank; 01h-1Fh and 7Fh show their PC
// glyph forms, never a control character.
char32_t cp437_glyph(std::uint8_t byte);

// The same glyph as UTF-8 (1 to 3 bytes).
std::string_view cp437_utf8(std::uint8_t byte);

// The byte a typed or pasted character becomes, or nothing when it has none. ASCII 20h-7Eh is
// itself; other code page 437 glyphs give their byte; look-alikes (Greek beta for E1h, sharp
// s) give nothing, since a UTF-8 file would get the other character; the glyph forms of
// 01h-1Fh give nothing, so that typed text never turns into a control key; controls and
// every other character give nothing.
std::optional<std::uint8_t> cp437_from_unicode(char32_t code_point);

}  // namespace host
