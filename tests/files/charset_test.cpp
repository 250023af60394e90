// The characters of files under --charset (and the line ends that decide an ASCII file):
// round trips of each kind of file, typed characters, and lines that move between buffers
// and files of different kinds.
#include <gtest/gtest.h>

#include "files/charset.hpp"
#include "machine/code_page.hpp"
#include "tests/files/files_fixture.hpp"

namespace files_test {
namespace {

using core::TextCharset;
using Lines = std::vector<std::string>;

const std::string bom = "\xEF\xBB\xBF";
const std::string u_umlaut = "\xC3\xBC";  // ü in UTF-8; 81h in code page 437
const std::string euro = "\xE2\x82\xAC";  // no code page 437 code
const std::string e_acute = "\xC3\xA9";   // é; 82h
constexpr const char* type_e_acute = "<0x0082>";  // the key word of a typed é

// The program's defaults unless changed: --line-ends keep --charset keep.
EditorOptions with(core::LineEnds line_ends = core::LineEnds::keep, core::Charset charset = core::Charset::keep) {
  EditorOptions options;
  options.line_ends = line_ends;
  options.charset = charset;
  return options;
}

TEST(Charset, CodePageCharactersComeBackAsTheyWere) {
  for (int byte = 0; byte < 256; ++byte) {
    const std::string code(1, static_cast<char>(byte));
    const std::optional<std::string> utf8 = files::recode(code, files::Encoding::code_page, files::Encoding::utf8);
    ASSERT_TRUE(utf8);
    EXPECT_EQ(utf8->size() == 1, byte < 0x80) << byte;  // 00h-7Fh are themselves
    EXPECT_EQ(files::recode(*utf8, files::Encoding::utf8, files::Encoding::code_page), code) << byte;
  }
  // Look-alikes and the glyphs of control codes have no code in a file.
  EXPECT_FALSE(machine::code_page_byte(U'\u03B2'));  // Greek beta, not sharp s
  EXPECT_FALSE(machine::code_page_byte(U'\u263A'));  // the glyph of 01h
  EXPECT_FALSE(machine::code_page_byte(U'\u2302'));  // the glyph of 7Fh
  EXPECT_FALSE(files::recode(euro, files::Encoding::utf8, files::Encoding::code_page));
  EXPECT_FALSE(files::recode("\xC3", files::Encoding::utf8, files::Encoding::code_page));
  EXPECT_FALSE(files::recode("\xC0\xAF", files::Encoding::utf8, files::Encoding::code_page));  // overlong
  EXPECT_FALSE(files::recode("\xED\xA0\x80", files::Encoding::utf8, files::Encoding::code_page));  // surrogate
}

// Words of eight bytes, the overlapping last word, the halves of a short text: a byte of
// 80h or more anywhere is seen.
TEST(Charset, AnyHighByteMakesALineNonAscii) {
  for (std::size_t length = 0; length <= 20; ++length) {
    std::string line(length, 'a');
    EXPECT_TRUE(files::is_ascii(line)) << length;
    for (std::size_t at = 0; at < length; ++at) {
      std::string high = line;
      high[at] = '\x80';
      EXPECT_FALSE(files::is_ascii(high)) << length << " " << at;
    }
  }
}

// Opened, "X" typed at the start of line 1, saved with Q S: only that line differs, and the
// buffer held the text as its kind of file has it.
TEST(Charset, EachKindOfFileComesBackWithOnlyTheEditedLineChanged) {
  struct Case {
    const char* name;
    std::string in;
    std::string saved;
    TextCharset charset;
    std::string held_line;  // line 2 (line 1 for a one-line file) as the buffer holds it
  };
  const std::string german = "Gr" + u_umlaut + "\xC3\x9F" "e";
  const std::string box = "\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90";  // ┌─┐
  const Case cases[] = {
      {"ascii_lf", "int a;\nint b;\n", "Xint a;\nint b;\n", TextCharset::utf8, "int b;"},
      {"utf8_lf", "a\n" + german + " caf" + e_acute + " " + box + "\n",
       "Xa\n" + german + " caf" + e_acute + " " + box + "\n", TextCharset::utf8,
       "Gr\x81\xE1" "e caf\x82 \xDA\xC4\xBF"},
      {"utf8_dash_and_euro", "a \xE2\x80\x94 b\n" + u_umlaut + " " + euro + "\n",
       "Xa \xE2\x80\x94 b\n" + u_umlaut + " " + euro + "\n", TextCharset::utf8_bytes, u_umlaut + " " + euro},
      {"utf8_bom", bom + "a\n" + german + "\n", bom + "Xa\n" + german + "\n", TextCharset::utf8,
       "Gr\x81\xE1" "e"},
      {"crlf_cp437", "a\r\n\x81" "ber\r\n", "Xa\r\n\x81" "ber\r\n", TextCharset::cp437, "\x81" "ber"},
      {"crlf_utf8", "a\r\n" + german + "\r\n", "Xa\r\n" + german + "\r\n", TextCharset::utf8, "Gr\x81\xE1" "e"},
      {"invalid_utf8", "a\n\xFF\xFE" "b\n", "Xa\n\xFF\xFE" "b\n", TextCharset::cp437, "\xFF\xFE" "b"},
      {"no_final_line_end", "a\n" + german, "Xa\n" + german, TextCharset::utf8, "Gr\x81\xE1" "e"},
      {"control_bytes_in_utf8", "a\n" + e_acute + "\x01\x1B[0m\x7F\n", "Xa\n" + e_acute + "\x01\x1B[0m\x7F\n",
       TextCharset::utf8, "\x82\x01\x1B[0m\x7F"},
      {"dos_ascii", filled("a\r\nb\r\n"), filled("Xa\r\nb\r\n"), TextCharset::cp437, "b"},
      {"empty", "", "X\n", TextCharset::utf8, "X"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto ed = editor_on("F.TXT", {{"f.txt", c.in}}, with());
    ed->keys("iX<Esc>");
    const core::EditBuffer& b = ed->editor().buffer();
    EXPECT_EQ(b.file_form.charset, c.charset);
    EXPECT_EQ(store::line_text(ed->editor(), std::min(2, b.line_count)), c.held_line);
    ed->keys("QS<Enter>");
    ASSERT_TRUE(ed->ended()) << ed->screen_text();
    EXPECT_EQ(ed->read_file("f.txt"), c.saved);
  }
}

// A UTF-8 file's characters stand on the screen and in patterns as their code page 437
// codes: "ü" typed in a pattern finds the ü of the file.
TEST(Charset, Utf8TextIsShownAndFoundAsItsCharacters) {
  auto ed = editor_on("F.TXT", {{"f.txt", "a\nGr" + u_umlaut + "\xC3\x9F" "e\n"}}, with());
  ed->start();
  EXPECT_EQ(ed->row_text(2).substr(0, 5), "Gr\x81\xE1" "e");
  ed->keys("S<0x0081><Enter><Enter><Enter>N<Enter>");
  EXPECT_EQ(ed->editor().buffer().current_line, 2);
  EXPECT_EQ(ed->editor().buffer().cursor_column, 2);
}

// The kind is decided from the whole file: a character late in the file decides how the
// early lines are held, so a file is never written half in one encoding, half in another.
TEST(Charset, TheWholeFileDecides) {
  const std::string early = u_umlaut + "\n" + std::string(3000, 'a') + "\n";
  for (const auto& [late, charset] : {std::pair{euro, TextCharset::utf8_bytes}, std::pair{std::string("\xFF"), TextCharset::cp437}}) {
    auto ed = editor_on("F.TXT", {{"f.txt", early + late + "\n"}}, with());
    ed->start();
    EXPECT_EQ(ed->editor().buffer().file_form.charset, charset);
    EXPECT_EQ(lines_of(*ed)[0], u_umlaut);
    ed->keys("QS<Enter>");
    EXPECT_EQ(ed->read_file("f.txt"), early + late + "\n");
  }
}

// A typed é: what each kind of buffer makes of it; where the buffer cannot hold it as typed,
// the bell and nothing inserted.
TEST(Charset, TypedCharactersTheFileCannotHoldRingTheBell) {
  struct Case {
    const char* name;
    EditorOptions options;
    std::string in;
    const char* keys;
    std::string saved;
    bool bell;
  };
  const Case cases[] = {
      {"utf8_ascii_file", with(), "a\n", type_e_acute, e_acute + "a\n", false},
      {"new_file", with(), "", type_e_acute, e_acute + "\n", false},
      {"cp437_crlf_file", with(), "a\r\n", type_e_acute, "\x82" "a\r\n", false},
      {"utf8_held_as_bytes", with(), euro + "\n", type_e_acute, euro + "\n", true},
      {"delete_glyph_in_utf8", with(), "a\n", "<0x007F>", "a\n", true},
      {"ascii_under_dos_line_ends", with(core::LineEnds::dos), "a\n", type_e_acute, filled("\x82" "a\r\n"), false},
      {"ascii_crlf_under_lf", with(core::LineEnds::lf), "a\r\n", type_e_acute, e_acute + "a\n", false},
      {"invalid_under_utf8", with(core::LineEnds::keep, core::Charset::utf8), "\xFF\n", type_e_acute, "\xFF\n", true},
      {"utf8_under_cp437", with(core::LineEnds::keep, core::Charset::cp437), u_umlaut + "\n", type_e_acute,
       "\x82" + u_umlaut + "\n", false},
      {"dos_exactly", testing_support::dos_format(), "a\n", type_e_acute, filled("\x82" "a\r\n"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto ed = editor_on("F.TXT", {{"f.txt", c.in}}, c.options);
    ed->start();
    const int bells = ed->bells();
    ed->keys(std::string("i") + c.keys + "<Esc>");
    EXPECT_EQ(ed->bells() - bells, c.bell ? 1 : 0);
    ed->keys("QS<Enter>");
    ASSERT_TRUE(ed->ended()) << ed->screen_text();
    EXPECT_EQ(ed->read_file("f.txt"), c.saved);
  }
}

// In a UTF-8 file held as its bytes, nothing is typed between or over the bytes of a
// character, and a deleted character goes whole: the file stays valid UTF-8.
TEST(Charset, EditingNeverSplitsTheBytesOfACharacter) {
  struct Case {
    const char* keys;  // on the line € a (bytes E2 82 AC 61)
    std::string line;
    bool bell;
  };
  const Case cases[] = {
      {"ix<Esc>", "x" + euro + "a", false},             // before the character
      {"<Right>ix<Esc>", euro + "a", true},             // between its bytes
      {"<Right><Right><Right>ix<Esc>", euro + "xa", false},
      {"cx<Esc>", euro + "a", true},                    // over its first byte
      {"<Right><Right><Right>cx<Esc>", euro + "x", false},
      {"<Right><Right><Right>c<BS><Esc>", euro + "a", true},  // blanking its last byte
      {"<Del>", "a", false},                            // deleting it takes all its bytes
      {"<Right><Del>", euro + "a", true},               // never one of its bytes alone
      {"<Right><Right><Right>i<BS><Esc>", "a", false},  // nor with backspace
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    auto ed = editor_on("F.TXT", {{"f.txt", euro + "a\n"}}, with());
    ed->start();
    const int bells = ed->bells();
    ed->keys(c.keys);
    EXPECT_EQ(lines_of(*ed), Lines{c.line});
    EXPECT_EQ(ed->bells() - bells, c.bell ? 1 : 0);
  }
}

// A replacement with a character the buffer cannot hold is refused like typing it.
TEST(Charset, ReplacementsTheFileCannotHoldRingTheBell) {
  auto ed = editor_on("F.TXT", {{"f.txt", "a " + euro + "\n"}}, with());
  ed->start();
  const int bells = ed->bells();
  ed->keys(std::string("SA<Enter>") + type_e_acute + "<Enter>A<Enter>Y<Enter>");
  EXPECT_EQ(ed->bells() - bells, 1);
  EXPECT_EQ(lines_of(*ed), Lines{"a " + euro});
}

// W of line 2 of a buffer appended to a file of another kind: turned into that file's
// characters, or refused (the file untouched, the bell) when it cannot hold them.
TEST(Charset, WrittenSectionsTakeTheCharactersOfTheFileWrittenTo) {
  struct Case {
    const char* name;
    std::string buffer;
    std::optional<std::string> existing;
    std::string expected;
    bool bell;
  };
  const Case cases[] = {
      {"utf8_into_cp437", "a\n" + u_umlaut + "\n", "\x81\r\n", "\x81\r\n\x81\r\n", false},
      {"cp437_into_utf8", "a\r\n\x81\r\n", "x " + e_acute + "\n", "x " + e_acute + "\n" + u_umlaut + "\n", false},
      {"utf8_into_an_ascii_lf_file", "a\r\n\x81\r\n", "x\n", "x\n" + u_umlaut + "\n", false},
      {"bytes_into_cp437_refused", "a\n" + euro + "\n", "\x81\r\n", "\x81\r\n", true},
      {"bytes_into_utf8", "a\n" + euro + "\n", "x " + e_acute + "\n", "x " + e_acute + "\n" + euro + "\n", false},
      {"new_file_keeps_the_mark", bom + "a\n" + u_umlaut + "\n", std::nullopt, bom + u_umlaut + "\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto ed = editor_on("BUF.TXT", {{"buf.txt", c.buffer}}, with());
    if (c.existing) ed->write_file("out.txt", *c.existing);
    ed->start();
    const int bells = ed->bells();
    ed->keys("FW<Enter>OUT.TXT<Enter>2<Enter>2<Enter>");
    EXPECT_EQ(ed->read_file("out.txt"), c.expected) << ed->screen_text();
    EXPECT_EQ(ed->bells() - bells, c.bell ? 1 : 0);
  }
}

// R of a file's section into buffers of other kinds: turned into the buffer's characters,
// or refused with the bell and nothing inserted.
TEST(Charset, ReadSectionsTakeTheCharactersOfTheBuffer) {
  struct Case {
    const char* name;
    std::string buffer;
    std::string file;
    Lines expected;
    bool bell;
  };
  const Case cases[] = {
      {"utf8_file_into_cp437", "b\r\n", bom + u_umlaut + "\n", {"\x81", "b"}, false},
      {"cp437_file_into_bytes", euro + "\n", "\x81\r\n", {u_umlaut, euro}, false},
      {"bytes_file_into_utf8_refused", u_umlaut + "\n", euro + "\n", {"\x81"}, true},
      {"bytes_file_into_bytes", euro + "\n", bom + "\xE2\x80\x94\n", {"\xE2\x80\x94", euro}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto ed = editor_on("BUF.TXT", {{"buf.txt", c.buffer}, {"sec.txt", c.file}}, with());
    ed->start();
    const int bells = ed->bells();
    ed->keys("FR<Enter>SEC.TXT<Enter>1<Enter>1<Enter>1<Enter>");
    EXPECT_EQ(lines_of(*ed), c.expected) << ed->screen_text();
    EXPECT_EQ(ed->bells() - bells, c.bell ? 1 : 0);
  }
}

// Lines carried between the two buffers (kill stack, held line, R of the other buffer's
// file) come in the receiving buffer's characters; one it cannot hold is refused with the
// bell and stays where it was, so it can still be put back into its own buffer.
TEST(Charset, LinesBetweenTheBuffersKeepTheirCharacters) {
  auto ed = editor_on("MAIN.TXT", {{"main.txt", "m\n" + u_umlaut + "\nz\n"}, {"alt.txt", euro + "\n"}}, with());
  ed->keys("<Down>K<Up><C-G>");            // kills ü, holds m
  ed->keys("FB<Enter>ALT.TXT<Enter>");     // the buffer of bytes
  ed->keys("<C-U><C-Y>");
  EXPECT_EQ(lines_of(*ed), (Lines{"m", u_umlaut, euro}));
  const int bells = ed->bells();
  ed->keys("<Down><Down>K");               // kills €: the UTF-8 buffer cannot hold it
  ed->keys("FB<Enter><C-U>");
  EXPECT_EQ(ed->bells() - bells, 1);
  EXPECT_EQ(lines_of(*ed), (Lines{"m", "z"}));
  ed->keys("FR<Enter>ALT.TXT<Enter>1<Enter>2<Enter>1<Enter>");  // m and ü: both have codes
  EXPECT_EQ(lines_of(*ed), (Lines{"m", "\x81", "m", "z"}));
  ed->keys("FB<Enter><C-U>");              // € back into its own buffer (its last line emptied)
  EXPECT_EQ(lines_of(*ed), (Lines{"m", u_umlaut, euro, ""}));
}

// P sends the printer UTF-8 text for a buffer held as UTF-8 bytes (the sink is told), and
// code page 437 codes for every other buffer.
TEST(Charset, PrintingTellsThePrinterWhetherTheTextIsUtf8) {
  for (const auto& [text, utf8] : {std::pair{euro, true}, std::pair{u_umlaut, false}}) {
    auto ed = editor_on("F.TXT", {{"f.txt", text + "\n"}}, with());
    ed->keys("P1<Enter>1<Enter>");
    EXPECT_EQ(ed->printer().utf8_text, utf8);
    EXPECT_EQ(ed->printed(), (utf8 ? euro : std::string("\x81")) + "\r\n\f\r\n");
  }
}

}  // namespace
}  // namespace files_test
