#include <gtest/gtest.h>

#include "tests/console/console_bench.hpp"

namespace console_tests {
namespace {

// A line of `length` characters a, b, c, ... z, a, ... (position p holds 'a' + p % 26).
std::string letters(int length) {
  std::string text;
  for (int p = 0; p < length; ++p) text += static_cast<char>('a' + p % 26);
  return text;
}

// length, shift steps, number width, line number; the row (prefilled with '.') from `column`
struct RowCase {
  int length, shift, width;
  std::uint16_t number;
  int column;
  const char* shown;
};
constexpr RowCase row_cases[] = {
    {10, 2, 0, 1, 0, "........"},        // shifted past its end: no text
    {16, 2, 0, 1, 0, "........"},        // nothing remains after the shift
    {17, 2, 0, 1, 0, "q......."},        // one character remains
    {80, 0, 0, 1, 77, "za-"},            // reaches the last column: "-" there
    {79, 0, 0, 1, 77, "za."},            // stops short: column 79 keeps its cell
    {0, 0, 0, 1, 0, "........"},
    {3, 0, 5, 7, 0, "7   :abc...."},     // number left-aligned before the colon
    {3, 0, 5, 1234, 0, "1234:abc...."},  // four digits fill the field
    {0, 0, 5, 12, 0, "12  :......"},
    {9, 1, 5, 3, 0, "3   :i......"},
    {75, 0, 5, 1, 77, "uv-"},            // 75 columns of text with numbers on
    {74, 0, 5, 1, 77, "uv."},
};

TEST(PutNumberedLine, ShiftsCutsAndNumbersTheRowOnBothMachines) {
  for (Backend backend : all_backends) {
    for (const RowCase& c : row_cases) {
      ConsoleBench b(backend);
      b.put(160, std::string(80, '.'), 0x07);
      std::string text = letters(c.length) + '\0';
      std::uint8_t number[] = {' ', ' ', ' ', ' ', ':'};
      b.console->put_numbered_line(reinterpret_cast<std::uint8_t*>(text.data()),
                                   static_cast<std::int16_t>(c.length),
                                   static_cast<std::int16_t>(c.shift), c.number, number,
                                   static_cast<std::int16_t>(c.width), 160, 0x0F);
      const std::string shown = c.shown;
      EXPECT_EQ(b.row(2).substr(c.column, shown.size()), shown)
          << "length " << c.length << " shift " << c.shift << " width " << c.width << " backend "
          << static_cast<int>(backend);
    }
  }
}

TEST(PutNumberedLine, NumberFieldAndTextTakeTheRowsAttribute) {
  for (Backend backend : all_backends) {
    ConsoleBench b(backend);
    b.put(80, std::string(80, '.'), 0x07);
    std::string text = "ab";
    std::uint8_t number[] = {' ', ' ', ' ', ' ', ':'};
    b.console->put_numbered_line(reinterpret_cast<std::uint8_t*>(text.data()), 2, 0, 1, number, 5,
                                 80, 0x0F);
    for (int column : {0, 4, 5, 6}) EXPECT_EQ(b.attr_at(80 + column), 0x0F) << column;
    EXPECT_EQ(b.attr_at(80 + 7), 0x07);
  }
}

}  // namespace
}  // namespace console_tests
