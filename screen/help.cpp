/*
 * Converts a screen drawn as UTF-8 literals into 24 rows of 80 code page 437 bytes during
 * compilation, and paints them on request. Each source row goes through cp437_row, which copies
 * ASCII and looks up frame characters with frame_byte; cp437_screen gathers the results in
 * help_screen. At run time help_row copies one row out, and show_help puts the rows below the
 * status line, waits for a key and brings the editing window back. A malformed source row stops
 * the build instead of spoiling the display.
 */
#include "screen/help.hpp"

#include <array>
#include <cstddef>
#include <string_view>

#include "screen/screen.hpp"

namespace screen {
namespace {

constexpr std::size_t help_width = 80;
constexpr std::size_t help_rows = 24;

// The frame characters of the help screen: code point, code page 437 byte.
struct FrameGlyph {
  char32_t code_point;
  unsigned char cp437;
};
// Searched from the front by frame_byte. A new frame character in the drawing needs an entry here
// and a larger array size, otherwise the build stops.
constexpr std::array<FrameGlyph, 13> frame_glyphs{{
    {U'╔', 0xC9}, {U'═', 0xCD}, {U'╗', 0xBB}, {U'║', 0xBA},
    {U'╠', 0xCC}, {U'╤', 0xD1}, {U'╦', 0xCB}, {U'╣', 0xB9},
    {U'│', 0xB3}, {U'╚', 0xC8}, {U'╧', 0xCF}, {U'╩', 0xCA},
    {U'╝', 0xBC},
}};

using HelpRow = std::array<char, help_width>;

consteval unsigned char frame_byte(char32_t code_point) {
  for (const FrameGlyph& glyph : frame_glyphs) {
    if (glyph.code_point == code_point) return glyph.cp437;
  }
  // Reaching a throw during constant evaluation is a compile error, so no exception arises from it
  // at run time.
  throw "a character of the help screen has no code page 437 byte";
}

// The rows are written in UTF-8 so that the source shows the screen; the program holds them
// as code page 437 bytes, exactly 80 per row (a row of any other width does not compile).
consteval HelpRow cp437_row(std::u8string_view utf8) {
  HelpRow row{};
  std::size_t cells = 0;
  // i counts bytes and cells counts characters: ASCII advances i by 1, a frame character by 3, and
  // either fills one cell.
  for (std::size_t i = 0; i < utf8.size(); ++cells) {
    // Tested before the write, so an 81st character never indexes past the row.
    if (cells == help_width) throw "a help row is longer than 80 characters";
    const unsigned char lead = utf8[i];
    if (lead < 0x80) {
      row[cells] = static_cast<char>(lead);
      ++i;
      continue;
    }
    // Accepts three-byte sequences alone; the length test keeps the two reads after the lead byte
    // inside the text.
    if ((lead & 0xF0) != 0xE0 || i + 2 >= utf8.size()) throw "a help row holds an unexpected character";
    // Joins 4, 6 and 6 bits: E2 95 94 gives 0x2000 + 0x540 + 0x14 = 0x2554, which frame_byte maps
    // to 0xC9.
    const char32_t code_point = (char32_t{lead} & 0x0F) << 12 |
                                (char32_t{static_cast<unsigned char>(utf8[i + 1])} & 0x3F) << 6 |
                                (char32_t{static_cast<unsigned char>(utf8[i + 2])} & 0x3F);
    row[cells] = static_cast<char>(frame_byte(code_point));
    i += 3;
  }
  if (cells != help_width) throw "a help row is shorter than 80 characters";
  return row;
}

// A row left out would be an empty view and fail the width check in cp437_row.
constexpr std::array<std::u8string_view, help_rows> help_source{{
    u8"╔══════════════════════════════════════════════════════════════════════════════╗",
    u8"║                            HELP INFORMATION                                  ║",
    u8"╠═══╤════════════════════════════════╦═══╤═════════════════════════════════════╣",
    u8"║   │ B - Beginning of screen, file  ║   │ ^A - Append next line               ║",
    u8"║   │ C - Change mode                ║ I │ ^B - Beginning of block             ║",
    u8"║   │ D - Delete a character         ║ M │ ^C - Change case of character       ║",
    u8"║ C │ E - End of screen, file        ║ M │ ^D - Delete word                    ║",
    u8"║ O │ F - File operation             ║ E │ ^E - End of block                   ║",
    u8"║ M │ H - Display help information   ║ D │ ^G - Get a line                     ║",
    u8"║ M │ I - Insert mode                ║ I │ ^I - Tab                            ║",
    u8"║ A │ J - Jump to line               ║ A │ ^J - Beginning, end of line         ║",
    u8"║ N │ K - Kill a line                ║ T │ ^K - Kiss a matching symbol         ║",
    u8"║ D │ L - Lower case                 ║ E │ ^L - Left one word                  ║",
    u8"║   │ M - Move text                  ║   │ ^N - Display line numbers           ║",
    u8"║ M │ N - Display line numbers       ║ C │ ^P - Parenthesis matching switch    ║",
    u8"║ O │ O - Open a line                ║ O │ ^R - Right one word                 ║",
    u8"║ D │ P - Print text                 ║ M │ ^S - Search for string              ║",
    u8"║ E │ Q - Quit                       ║ M │ ^T - Set tab stop                   ║",
    u8"║   │ R - Remove text                ║ A │ ^U - Unkill                         ║",
    u8"║   │ S - Search & replace           ║ N │ ^X - Execute replacement            ║",
    u8"║   │ T - Tabulate                   ║ D │ ^Y - Yank a line                    ║",
    u8"║   │ U - Upper case                 ║ S │ ^Z - Zap to end of line             ║",
    u8"║   │ Z - Zap to end of line         ║   │ SHIFT-RETURN - Break a line         ║",
    u8"╚═══╧════════════════════════════════╩═══╧═════════════════════════════════════╝",
}};

consteval std::array<HelpRow, help_rows> cp437_screen() {
  std::array<HelpRow, help_rows> rows{};
  for (std::size_t r = 0; r < help_rows; ++r) rows[r] = cp437_row(help_source[r]);
  return rows;
}

constexpr std::array<HelpRow, help_rows> help_screen = cp437_screen();

}  // namespace

std::string help_row(int row) {
  // Row 1 is index 0. Row 0 turns into a huge index in the cast, so at() throws for it just as for
  // row 25.
  const HelpRow& cells = help_screen.at(static_cast<std::size_t>(row - 1));
  return std::string(cells.begin(), cells.end());
}

// The help screen is modal: one key, read straight from the console, leaves it and is
// dropped; editing goes on in COMMAND mode whatever the mode was.
void show_help(core::Editor& e) {
  // Set before draw_status, because the status line prints the mode's name.
  e.buffer().mode = core::Mode::help;
  set_cursor_shape(e, hidden_cursor);
  draw_status(e);
  move_cursor(e, 0, 0);
  for (int row = 1; row <= static_cast<int>(help_rows); ++row) {
    put_at(e, row, 0, e.build.list_attribute, help_row(row));
  }
  e.console.get_key();
  // The mode changes before the redraw so that the status line shows COMMAND again.
  e.buffer().mode = core::Mode::command;
  redraw_all(e);
  set_cursor_shape(e, command_cursor);
}

}  // namespace screen
