/*
 * Checks the parser that turns a script of plain text and key names in angle brackets into key
 * words with shift flags. The int49 flag selects the machine, since the same name can stand for a
 * different word there and shift is flag 4 instead of 2.
 */
#include "tests/support/key_script.hpp"

#include <gtest/gtest.h>

namespace {

using testing_support::parse_key_script;

// words and shifts run in parallel, with one entry for each key.
struct ScriptCase {
  const char* script;
  bool int49;
  std::vector<std::uint16_t> words;
  std::vector<std::uint8_t> shifts;
};

TEST(KeyScript, TurnsTextAndKeyNamesIntoKeyWords) {
  const ScriptCase cases[] = {
      {"aA1!", false, {0x1E61, 0x1E41, 0x0231, 0x0221}, {0, 2, 0, 2}},
      {"<Esc><Enter><S-Enter><BS><Tab>", false, {0x011B, 0x1C0D, 0x1C0D, 0x0E08, 0x0F09}, {0, 0, 2, 0, 0}},
      {"<C-A><C-Z><C-PgUp><C-Left>", false, {0x1E01, 0x2C1A, 0x8400, 0x7300}, {0, 0, 0, 0}},
      {"<F1><F10><S-F1><S-F10>", false, {0x3B00, 0x4400, 0x5400, 0x5D00}, {0, 0, 2, 2}},
      {"<S-8><0x4838>", false, {0x0938, 0x4838}, {2, 0}},
      {"<PgUp><PgDn><End>", false, {0x4900, 0x5100, 0x4F00}, {0, 0, 0}},
      {"<PgUp><PgDn><End>", true, {0x8800, 0x8900, 0x8600}, {0, 0, 0}},
      {"A<S-Enter>a<S-8>", true, {0x1E41, 0x1C0D, 0x1E61, 0x0938}, {4, 4, 0, 4}},
      {"<WordLeft><WordRight><KillLine>", false, {0x4B34, 0x4D36, 0x532E}, {2, 2, 2}},
      {"<WordLeft><WordRight><KillLine>", true, {0x8B00, 0x8A00, 0x3800}, {0, 0, 0}},
      {"<A-Left><A-Right><C-Del>", false, {0x9B00, 0x9D00, 0x9300}, {0, 0, 0}},
      {"<A-Left><A-Right><C-Del>", true, {0x8B00, 0x8A00, 0x3800}, {0, 0, 0}},
      {"<x>", false, {0x333C, 0x2D78, 0x343E}, {2, 0, 2}},  // no such name: typed as is
      {"<F11>", false, {0x333C, 0x2146, 0x0231, 0x0231, 0x343E}, {2, 2, 0, 0, 2}},
  };
  // "<S-8>" keeps the word of the digit key, 0938h, and adds the shift flag; a word given in hex
  // is passed on as it is, without shift.
  for (const ScriptCase& c : cases) {
    const auto keys = parse_key_script(c.script, c.int49);
    // This has to stop the test on a mismatch, because the loop below uses the parsed keys' index
    // on the expected lists.
    ASSERT_EQ(keys.size(), c.words.size()) << c.script;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      EXPECT_EQ(keys[i].word, c.words[i]) << c.script << " key " << i;
      EXPECT_EQ(keys[i].shift_flags, c.shifts[i]) << c.script << " key " << i;
    }
  }
}

}  // namespace
