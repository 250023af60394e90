#include "tests/support/key_script.hpp"

#include <array>
#include <cstring>
#include <optional>

namespace testing_support {
namespace {

constexpr std::uint8_t left_shift = 0x02;   // PC BIOS shift byte
constexpr std::uint8_t int49_shift = 0x04;  // INT 4Ah 02h: that machine's shift bit

// Scan code of each printable character 20h..7Eh on the PC keyboard.
constexpr std::array<std::uint8_t, 95> scan_of_character{
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, 0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29,
};
constexpr const char* shifted_characters = "!\"#$%&()*+:<>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ^_{|}~";

// name, PC key word, shift flags
struct NamedKey {
  const char* name;
  std::uint16_t word;
  std::uint8_t shift_flags;
};
constexpr NamedKey named_keys[] = {
    {"Esc", 0x011B, 0},    {"Enter", 0x1C0D, 0},   {"S-Enter", 0x1C0D, left_shift},
    {"BS", 0x0E08, 0},     {"Tab", 0x0F09, 0},     {"Up", 0x4800, 0},
    {"Down", 0x5000, 0},   {"Left", 0x4B00, 0},    {"Right", 0x4D00, 0},
    {"PgUp", 0x4900, 0},   {"PgDn", 0x5100, 0},    {"Home", 0x4700, 0},
    {"End", 0x4F00, 0},    {"Ins", 0x5200, 0},     {"Del", 0x5300, 0},
    {"C-Left", 0x7300, 0}, {"C-Right", 0x7400, 0}, {"C-PgUp", 0x8400, 0},
    // keypad 4, 6 and . with shift: the digits and the point, which the editor takes as
    // word left, word right and kill line
    {"WordLeft", 0x4B34, left_shift}, {"WordRight", 0x4D36, left_shift},
    {"KillLine", 0x532E, left_shift},
    // the enhanced keyboard's Alt+Left, Alt+Right and Ctrl+Del: no commands on this machine
    {"A-Left", 0x9B00, 0}, {"A-Right", 0x9D00, 0}, {"C-Del", 0x9300, 0},
};
// name, INT 49h key word, shift flags: that machine's dedicated keys
constexpr NamedKey int49_keys[] = {
    {"PgUp", 0x8800, 0},     {"PgDn", 0x8900, 0},      {"End", 0x8600, 0},
    {"WordLeft", 0x8B00, 0}, {"WordRight", 0x8A00, 0}, {"KillLine", 0x3800, 0},
    {"A-Left", 0x8B00, 0},   {"A-Right", 0x8A00, 0},   {"C-Del", 0x3800, 0},
};

// A character as typed on the PC keyboard; bytes outside 20h..7Eh come as Alt-keypad entries.
ScriptKey typed(unsigned char c, bool shift) {
  if (c < 0x20 || c > 0x7E) return {c, 0};
  const bool needs_shift = std::strchr(shifted_characters, c) != nullptr;
  const auto word = static_cast<std::uint16_t>(scan_of_character[c - 0x20] << 8 | c);
  return {word, (shift || needs_shift) ? left_shift : std::uint8_t{0}};
}

std::optional<ScriptKey> function_key(const std::string& name) {
  const bool shifted = name.rfind("S-F", 0) == 0;
  const std::string number = name.substr(shifted ? 3 : 1);
  if ((shifted || name[0] == 'F') && !number.empty() && number.size() <= 2 &&
      number.find_first_not_of("0123456789") == std::string::npos) {
    const int n = std::stoi(number);
    if (n >= 1 && n <= 10) {
      const int scan = (shifted ? 0x53 : 0x3A) + n;
      return ScriptKey{static_cast<std::uint16_t>(scan << 8), shifted ? left_shift : std::uint8_t{0}};
    }
  }
  return std::nullopt;
}

std::optional<ScriptKey> named_key(const std::string& name, bool int49) {
  if (int49) {
    for (const NamedKey& k : int49_keys) if (name == k.name) return ScriptKey{k.word, k.shift_flags};
  }
  for (const NamedKey& k : named_keys) if (name == k.name) return ScriptKey{k.word, k.shift_flags};
  if (auto f = function_key(name)) return f;
  if (name.size() == 3 && name.rfind("C-", 0) == 0 && name[2] >= 'A' && name[2] <= 'Z') {
    const ScriptKey letter = typed(static_cast<unsigned char>(name[2] - 'A' + 'a'), false);
    return ScriptKey{static_cast<std::uint16_t>((letter.word & 0xFF00) | (name[2] - 'A' + 1)), 0};
  }
  if (name.size() == 3 && name.rfind("S-", 0) == 0) return typed(static_cast<unsigned char>(name[2]), true);
  if (name.size() > 2 && name.rfind("0x", 0) == 0 && name.size() <= 6 &&
      name.find_first_not_of("0123456789abcdefABCDEF", 2) == std::string::npos) {
    return ScriptKey{static_cast<std::uint16_t>(std::stoul(name.substr(2), nullptr, 16)), 0};
  }
  return std::nullopt;
}

}  // namespace

// The PC's shift flag becomes the INT 49h machine's.
ScriptKey for_machine(ScriptKey key, bool int49) {
  if (int49 && key.shift_flags == left_shift) key.shift_flags = int49_shift;
  return key;
}

std::vector<ScriptKey> parse_key_script(const std::string& script, bool int49) {
  std::vector<ScriptKey> keys;
  for (std::size_t i = 0; i < script.size(); ++i) {
    if (script[i] == '<') {
      const std::size_t close = script.find('>', i + 1);
      if (close != std::string::npos) {
        if (auto key = named_key(script.substr(i + 1, close - i - 1), int49)) {
          keys.push_back(for_machine(*key, int49));
          i = close;
          continue;
        }
      }
    }
    keys.push_back(for_machine(typed(static_cast<unsigned char>(script[i]), false), int49));
  }
  return keys;
}

}  // namespace testing_support
