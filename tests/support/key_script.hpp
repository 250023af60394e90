// Key scripts for whole-editor tests: text with <Name> keys, turned into key words.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct ScriptKey {
  std::uint16_t word = 0;
  std::uint8_t shift_flags = 0;  // BIOS shift byte: 02h = left shift (PC), 04h = shift (INT 49h)
};

// Plain characters are typed as such (capitals and shifted signs with shift down); <Name> is
// a key as listed in headless_editor.hpp. A "<" that starts no known name is typed as "<".
// `int49` gives that machine's key words where they differ (<PgUp> <PgDn> <End> <WordLeft>
// <WordRight> <KillLine> <A-Left> <A-Right> <C-Del>) and its shift bit.
std::vector<ScriptKey> parse_key_script(const std::string& script, bool int49);

}  // namespace testing_support
