/*
 * Checks the code page 437 table both ways, from byte to glyph and from typed character back to
 * byte. The upper half is compared with the system's converter, and the whole table is held to
 * rules of its own, such as one column per glyph. The way back is tried on the table's glyphs and
 * on characters that must be dropped.
 */
#include "host/cp437.hpp"

#include <gtest/gtest.h>
#include <iconv.h>

#include <clocale>
#include <cwchar>
#include <set>
#include <string>

namespace {

// The system's IBM437 converter is an independent source for the upper half of the table.
std::string iconv_utf8(std::uint8_t byte) {
  iconv_t cd = iconv_open("UTF-8", "IBM437");
  if (cd == reinterpret_cast<iconv_t>(-1)) return "";
  char in[1] = {static_cast<char>(byte)};
  char out[8] = {};
  char* ip = in;
  char* op = out;
  std::size_t il = 1, ol = sizeof out;
  std::size_t r = iconv(cd, &ip, &il, &op, &ol);
  iconv_close(cd);
  // iconv moves op past the bytes it wrote, so the text runs from out to op.
  return r == static_cast<std::size_t>(-1) ? "" : std::string(out, op);
}

TEST(Cp437, UpperHalfMatchesTheSystemConverter) {
  // A converter that cannot be opened yields an empty string, so this probe skips the test instead
  // of failing on all 128 bytes.
  if (iconv_utf8('A') != "A") GTEST_SKIP() << "no IBM437 converter";
  for (int b = 0x80; b < 0x100; ++b) {
    EXPECT_EQ(host::cp437_utf8(static_cast<std::uint8_t>(b)), iconv_utf8(static_cast<std::uint8_t>(b)))
        << std::hex << b;
  }
}

TEST(Cp437, EveryByteIsOnePrintableColumn) {
  // wcwidth depends on LC_CTYPE, so a UTF-8 locale must be set before the loop.
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  std::set<char32_t> seen;
  for (int b = 0; b < 256; ++b) {
    char32_t g = host::cp437_glyph(static_cast<std::uint8_t>(b));
    if (b >= 0x20 && b < 0x7F) {
      EXPECT_EQ(g, static_cast<char32_t>(b));
    }
    EXPECT_FALSE(g < 0x20 || (g >= 0x7F && g < 0xA0)) << "control at " << std::hex << b;
    EXPECT_EQ(wcwidth(static_cast<wchar_t>(g)), 1) << std::hex << b;
    // Byte 0 may share its glyph; a repeat among the other 255 would make the way back ambiguous.
    if (b != 0x00) {
      EXPECT_TRUE(seen.insert(g).second) << "duplicate at " << std::hex << b;
    }
  }
  std::setlocale(LC_CTYPE, "C");
}

TEST(Cp437, TypedCharactersRoundTrip) {
  // Starts at 0x20 because glyphs of control bytes are dropped when typed, as 0x263A is below.
  for (int b = 0x20; b < 256; ++b) {
    EXPECT_EQ(host::cp437_from_unicode(host::cp437_glyph(static_cast<std::uint8_t>(b))), b)
        << std::hex << b;
  }
}

// Look-alikes are not their glyphs' bytes: a UTF-8 file would get the glyph's character.
TEST(Cp437, TypedLookAlikesAndDrops) {
  struct Row {
    char32_t typed;
    int byte;  // -1: dropped
  };
  const Row rows[] = {
      {0x03B2, -1},   {0x03BC, -1}, {0x2126, -1}, {0x2208, -1}, {0x212B, -1},
      {0x00DF, 0xE1}, {0x00B5, 0xE6}, {0x03A9, 0xEA}, {0x03B5, 0xEE}, {0x00C5, 0x8F},
      {0x2302, 0x7F},                        // house: harmless
      {0x263A, -1},   {0x25BC, -1}, {0x2190, -1}, {0x25B6, -1},  // glyphs of control bytes
      {0x20AC, -1},   {0x0007, -1}, {0x001B, -1}, {0x0085, -1}, {0x1F600, -1},
  };
  for (const Row& r : rows) {
    auto got = host::cp437_from_unicode(r.typed);
    EXPECT_EQ(got ? *got : -1, r.byte) << std::hex << static_cast<int>(r.typed);
  }
}

}  // namespace
