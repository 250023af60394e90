/*
 * Gathers facts about a text line by line, picks a charset from them, and then converts lines and
 * answers editing questions by that charset. The scan has to see the lines in order, and
 * decided_charset reads it after the last one. The two encoding functions say how a charset is
 * held in the buffer and in the file, and recode turns text from one form to the other. The
 * remaining functions keep multi-byte characters whole where a buffer holds raw UTF-8 bytes.
 */
#include "files/charset.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "machine/code_page.hpp"

namespace files {
namespace {

constexpr std::uint8_t delete_code = 0x7F;

std::string utf8_of_codes(std::string_view codes) {
  std::string out;
  out.reserve(codes.size() + codes.size() / 2);
  for (const char c : codes) out += machine::code_page_utf8(static_cast<std::uint8_t>(c));
  return out;
}

std::optional<std::string> codes_of_utf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    // The loop has no step of its own: next_utf8_character moves `at` past the character it
    // decodes. The first failure discards the text converted so far.
    const std::optional<char32_t> c = machine::next_utf8_character(utf8, at);
    if (!c) return std::nullopt;
    const std::optional<std::uint8_t> code = machine::code_page_byte(*c);
    if (!code) return std::nullopt;
    out += static_cast<char>(*code);
  }
  return out;
}

template <class Word>
std::uint64_t load(const char* at) {
  Word word;
  // Copied rather than read through a cast pointer, since the text may start at an address not
  // aligned for Word.
  std::memcpy(&word, at, sizeof word);
  return word;
}

}  // namespace

// Eight bytes a step, without an early exit: lines are checked on every read and save, and
// most are short, so a byte loop spends its time starting and ending. The last word
// overlaps the one before it, so no byte is left for a loop of its own; a text shorter than
// a word is read as two overlapping halves (below four bytes: its first, middle and last).
bool is_ascii(std::string_view text) {
  const char* at = text.data();
  const std::size_t n = text.size();
  std::uint64_t any = 0;
  if (n >= 8) {
    // Stops short of the last word, which the next line reads: 20 bytes are read at 0, 8 and then
    // 12.
    for (std::size_t i = 0; i + 8 < n; i += 8) any |= load<std::uint64_t>(at + i);
    any |= load<std::uint64_t>(at + n - 8);
  } else if (n >= 4) {
    any = load<std::uint32_t>(at) | load<std::uint32_t>(at + n - 4);
  } else if (n > 0) {
    any = load<std::uint8_t>(at) | load<std::uint8_t>(at + n / 2) | load<std::uint8_t>(at + n - 1);
  }
  return (any & 0x8080808080808080ull) == 0;
}

void CharsetScan::add_line(std::string_view line, bool ascii) {
  // Taken before the early return, so an ASCII first line also ends the chance of a mark.
  const bool first = first_;
  first_ = false;
  if (ascii) return;
  non_ascii_ = true;
  if (first && line.substr(0, byte_order_mark.size()) == byte_order_mark) {
    mark_ = true;
    line.remove_prefix(byte_order_mark.size());
  }
  // Once a sequence is invalid, later lines are not decoded either, so in_code_page_ tells nothing
  // by itself; decided_charset tests validity as well.
  for (std::size_t at = 0; at < line.size() && valid_;) {
    const std::optional<char32_t> c = machine::next_utf8_character(line, at);
    if (!c) {
      valid_ = false;
    } else if (!machine::code_page_byte(*c)) {
      in_code_page_ = false;
    }
  }
}

core::TextCharset decided_charset(const CharsetScan& scan, core::Charset choice, core::LineEnd saved_line_end) {
  using core::TextCharset;
  const bool decodable = scan.valid_utf8() && scan.in_code_page();
  switch (choice) {
    case core::Charset::cp437: return TextCharset::cp437;
    case core::Charset::utf8: return decodable ? TextCharset::utf8 : TextCharset::utf8_bytes;
    case core::Charset::keep: break;
  }
  // Under keep, a lone 82h is invalid UTF-8 and gives cp437, while C3h A9h is a character of the
  // code page and gives utf8. Pure ASCII fits both, so the line end decides.
  if (!scan.valid_utf8()) return TextCharset::cp437;
  if (scan.non_ascii()) return decodable ? TextCharset::utf8 : TextCharset::utf8_bytes;
  return saved_line_end == core::LineEnd::lf ? TextCharset::utf8 : TextCharset::cp437;
}

// A utf8 buffer holds code page codes and is converted on its way to and from the file; the other
// two charsets have one form on both sides.
Encoding buffer_encoding(core::TextCharset charset) {
  return charset == core::TextCharset::utf8_bytes ? Encoding::utf8 : Encoding::code_page;
}

Encoding file_encoding(core::TextCharset charset) {
  return charset == core::TextCharset::cp437 ? Encoding::code_page : Encoding::utf8;
}

std::optional<std::string> recode(std::string_view text, Encoding from, Encoding to) {
  if (from == to || is_ascii(text)) return std::string(text);
  if (to == Encoding::utf8) return utf8_of_codes(text);
  return codes_of_utf8(text);
}

std::optional<std::string> recode_line(std::string_view text, core::TextCharset from, core::TextCharset to) {
  return recode(text, buffer_encoding(from), buffer_encoding(to));
}

bool holds_typed(core::TextCharset charset, std::uint8_t code) {
  switch (charset) {
    case core::TextCharset::cp437: return true;
    case core::TextCharset::utf8: return code != delete_code;
    case core::TextCharset::utf8_bytes: return code < delete_code;
  }
  return false;
}

bool typed_at_keeps_characters(core::TextCharset charset, std::string_view line, int p, bool insert) {
  if (charset != core::TextCharset::utf8_bytes || p > static_cast<int>(line.size())) return true;
  // With bytes 61h C3h A9h, inserting at p = 2 is allowed and at p = 3 refused; overtyping is
  // refused at both. p must be at least 1.
  const auto byte = static_cast<unsigned char>(line[static_cast<std::size_t>(p - 1)]);
  const bool continuation = (byte & 0xC0) == 0x80;
  return insert ? !continuation : byte < 0x80;
}

int character_start(core::TextCharset charset, std::string_view line, int index) {
  if (charset != core::TextCharset::utf8_bytes) return index;
  constexpr int longest = 4;
  // Tries the byte itself, then up to three before it, and accepts a start whose character reaches
  // past `index`. For E2h 82h ACh and index 2, start 0 decodes up to 3. An ASCII byte on the way
  // back ends the search, as no longer character contains one.
  for (int start = index; start >= 0 && start > index - longest; --start) {
    std::size_t at = static_cast<std::size_t>(start);
    if (static_cast<unsigned char>(line[at]) < 0x80 && start < index) break;
    if (machine::next_utf8_character(line, at) && static_cast<int>(at) > index) return start;
  }
  return index;
}

int deleted_bytes(core::TextCharset charset, std::string_view line, int index) {
  if (index >= static_cast<int>(line.size())) return 0;
  if (charset != core::TextCharset::utf8_bytes) return 1;
  if (character_start(charset, line, index) != index) return 0;
  std::size_t at = static_cast<std::size_t>(index);
  // An invalid byte counts as one, so it can still be deleted.
  return machine::next_utf8_character(line, at) ? static_cast<int>(at) - index : 1;
}

bool holds_typed_text(core::TextCharset charset, std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [&](char c) { return holds_typed(charset, static_cast<std::uint8_t>(c)); });
}

}  // namespace files
