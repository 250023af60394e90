/*
 * Checks how core::read_key turns a key word into text, a command code and a shift state, and how
 * it records and plays back keys. Words pushed into a fake console come out in the editor's keys
 * fields. While a recording runs they are also appended to its text as signed decimals, each
 * followed by a dot, and while playback text is set they are taken from that text instead.
 * recording_word_at, which reads one field of such text, is tested alone at the end.
 */
#include "core/key_input.hpp"

#include <gtest/gtest.h>

#include "console/pc/pc_build_values.hpp"
#include "core/run_error.hpp"
#include "tests/support/fake_console.hpp"

namespace {

using testing_support::FakeEditor;

// word and shift go in, the last three members are expected back. Text and code are independent: a
// letter has text and code 0, F1 has a code and no text, and return has both.
struct KeyCase {
  const char* name;
  std::uint16_t word;
  bool shift;
  const char* key_text;
  int key_code;
  bool shift_held;
};

// name, key word, shift down, key_text, key_code, shift_held
constexpr KeyCase key_cases[] = {
    {"letter", 0x1E61, false, "a", 0, false},
    {"escape", 0x011B, false, "\x1b", 0, false},
    {"return", 0x1C0D, false, "\r", 19, false},
    {"ctrl a", 0x1E01, false, "\x01", 7, false},
    {"ctrl z", 0x2C1A, false, "\x1a", 32, false},
    {"up", 0x4800, false, "", 1, false},
    {"f1", 0x3B00, false, "", 62, false},
    {"f10", 0x4400, false, "", 62, false},
    {"shift f1", 0x5400, true, "", 63, true},
    {"del", 0x5300, false, "", 36, false},
    {"unknown extended: alt f4 is the letter k", 0x6B00, false, "k", 0, false},
    {"unknown extended with a control scan: shift tab", 0x0F00, true, "\x0f", 21, true},
    {"keypad 8 with shift is page up", 0x4838, true, "8", 3, true},
    {"digit 8 without shift", 0x0938, false, "8", 0, false},
    {"keypad . with shift is kill", 0x532E, true, ".", 43, true},
    {"shift return breaks the line", 0x1C0D, true, "\r", 61, true},
    {"ctrl right forces shift held", 0x7400, false, "", 16, true},
    {"ctrl pgup is unknown: its scan code", 0x8400, false, "\x84", 0, false},
};

TEST(ReadKey, TurnsKeyWordsIntoTextAndCommandCodes) {
  for (const KeyCase& c : key_cases) {
    FakeEditor f(console::pc::build_values());
    // A word holds the scan code in its high byte and the character in its low byte. An unknown
    // key without a character is given its scan code as one: 6B00h becomes 6Bh, "k", and 0F00h
    // becomes 0Fh, which is itself a control character with command code 21.
    f.console.push_key(c.word, c.shift);
    core::read_key(f.editor);
    EXPECT_EQ(f.editor.keys.text, c.key_text) << c.name;
    EXPECT_EQ(f.editor.keys.code, c.key_code) << c.name;
    EXPECT_EQ(f.editor.keys.shift_held, c.shift_held) << c.name;
  }
}

TEST(ReadKey, CtrlLeftPutsTheCursorOnColumnOne) {
  FakeEditor f(console::pc::build_values());
  // Any column other than 1 will do; it makes the move visible.
  f.editor.buffer().cursor_column = 40;
  f.console.push_key(0x7300);
  core::read_key(f.editor);
  EXPECT_EQ(f.editor.keys.code, 16);
  EXPECT_EQ(f.editor.buffer().cursor_column, 1);
}

TEST(ReadKey, RecordsWordsAsSignedDecimalsWithTheIndicator) {
  FakeEditor f(console::pc::build_values());
  core::Editor& e = f.editor;
  e.recorder.recording_key = e.recorder.recorder_key = 3;
  // The count is the number of the next word, so it starts at 1. After three recorded words it is
  // 4, while the indicator shows 3.
  e.recorder.recorded_count = 1;
  for (std::uint16_t word : {0x1E61, 0x8400, 0x3C00, 0x5500, 0x011B}) f.console.push_key(word);
  core::read_key(e);
  EXPECT_EQ(f.console.row_text(0, 68, 12), "<F3> - 1    ");
  EXPECT_EQ(f.console.cells[68].attr, 0x24);
  for (int i = 0; i < 4; ++i) core::read_key(e);
  // F2 and Shift+F2 are not recorded.
  EXPECT_EQ(e.recorder.recordings[3], "7777.-31744.283.");
  EXPECT_EQ(e.recorder.recorded_count, 4);
  EXPECT_EQ(f.console.row_text(0, 68, 12), "<F3> - 3    ");
}

TEST(ReadKey, PlaysARecordingWithTheLiveShiftState) {
  FakeEditor f(console::pc::build_values());
  core::Editor& e = f.editor;
  e.recorder.playback_text = "7777.18488";  // a, then keypad 8 (4838h)
  // Fields are counted from 1.
  e.recorder.playback_position = 1;
  // A recording holds key words only, so the shift state has to come from the console at the time
  // of playback.
  f.console.set_shift(true);
  core::read_key(e);
  EXPECT_EQ(e.keys.text, "a");
  EXPECT_TRUE(e.keys.played);
  EXPECT_FALSE(e.recorder.playback_text.empty());
  core::read_key(e);
  EXPECT_EQ(e.keys.code, 3);  // shift is down at playback time: page up
  // Reading the last field empties the text, and that is what sends the next read back to the
  // keyboard.
  EXPECT_TRUE(e.recorder.playback_text.empty());
  f.console.push_key(0x3062);
  f.console.set_shift(false);
  core::read_key(e);
  EXPECT_EQ(e.keys.text, "b");
  EXPECT_FALSE(e.keys.played);
}

// The word that does not fit ends the recording (its last "." dropped) and raises an error:
// ST, or here, with no disk to write the settings file on, that file's error.
TEST(ReadKey, ARecordingMayNotPassTheTextLimit) {
  FakeEditor f(console::pc::build_values());
  core::Editor& e = f.editor;
  e.recorder.recording_key = e.recorder.recorder_key = 1;
  // With its dot the text is four characters short of the limit; "7777." needs five.
  e.recorder.recordings[1] = std::string(core::max_text_length - 5, '1') + ".";
  f.console.push_key(0x1E61);
  EXPECT_THROW(core::read_key(e), core::RunError);
  EXPECT_EQ(e.recorder.recording_key, 0);
  EXPECT_EQ(e.recorder.recordings[1], std::string(core::max_text_length - 5, '1'));
}

struct FieldCase {
  const char* text;
  int n;
  int value;
};

// recording, field number, value
constexpr FieldCase field_cases[] = {
    {"7777.7181.283", 1, 7777}, {"7777.7181.283", 3, 283}, {"7777.7181.283", 4, -1},
    {"", 1, 0},                 {"", 2, -1},               {"-31744", 1, -31744},
    {"1..2", 2, 0},             {"12x.5", 1, 0},           {"99999999999", 1, 32767},
    {"-99999999999", 1, -32768}, {"+5", 1, 5},             {"-", 1, 0},
};

TEST(RecordingWordAt, ConvertsFieldsAndTellsTheEnd) {
  // An empty field reads as 0, but a field past the last one as -1, so "" gives 0 and then -1. A
  // field with a stray character is 0 as a whole, and numbers too large are held to the signed
  // 16-bit range.
  for (const FieldCase& c : field_cases) {
    EXPECT_EQ(core::recording_word_at(c.text, c.n), c.value) << c.text << " field " << c.n;
  }
}

}  // namespace
