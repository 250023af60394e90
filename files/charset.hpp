// The characters of text files: which charset a file's buffer gets (decided once, from the
// whole text), and the text of a line turned between code page 437 codes and UTF-8 where it
// crosses between buffers and files of different charsets.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/editor.hpp"

namespace files {

inline constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

// What the lines of a file's text hold, gathered line by line in order.
class CharsetScan {
 public:
  // `ascii`: the reader found every byte of the line ASCII (LineReader::line_ascii), so
  // there is nothing to look at again.
  void add_line(std::string_view line, bool ascii);
  bool valid_utf8() const { return valid_; }
  bool non_ascii() const { return non_ascii_; }
  // Every character is ASCII or has a code in 80h-FFh (a leading byte-order mark aside).
  bool in_code_page() const { return in_code_page_; }
  bool starts_with_mark() const { return mark_; }

 private:
  bool first_ = true;
  bool valid_ = true;
  bool non_ascii_ = false;
  bool in_code_page_ = true;
  bool mark_ = false;
};

// The charset of a buffer read from a file scanned as `scan`, under the --charset choice and
// the line end its saves will write.
core::TextCharset decided_charset(const CharsetScan& scan, core::Charset choice, core::LineEnd saved_line_end);

// How text is held: one code page 437 code per character, or UTF-8 bytes.
enum class Encoding { code_page, utf8 };
// In a buffer of the charset, and in its file.
Encoding buffer_encoding(core::TextCharset charset);
Encoding file_encoding(core::TextCharset charset);

// No byte of `text` is above 7Fh: it is the same in every encoding.
bool is_ascii(std::string_view text);

// `text` held as `to`; nothing when a character has no form there (UTF-8 to code page: an
// invalid sequence, or a character the code page lacks). Bytes 00h-7Fh never change.
std::optional<std::string> recode(std::string_view text, Encoding from, Encoding to);
// A line of a buffer of charset `from` as a buffer of charset `to` holds it.
std::optional<std::string> recode_line(std::string_view text, core::TextCharset from, core::TextCharset to);

// A typed character (one code page 437 code) that a buffer of `charset` holds as the
// character typed: any in a code page 437 file; no 7Fh in a UTF-8 file (that byte is the
// control code there, not the glyph); only ASCII in a UTF-8 file held as its bytes.
bool holds_typed(core::TextCharset charset, std::uint8_t code);
// Whether a character typed at 1-based position `p` of `line`, inserted or overtyping the one
// there, keeps the characters of a UTF-8 file held as its bytes whole: never inserted between
// the bytes of one, never over one of its bytes. Always true for the other charsets.
bool typed_at_keeps_characters(core::TextCharset charset, std::string_view line, int p, bool insert);
// The bytes, from 0-based `index`, that one deleted character of `line` takes: in a UTF-8
// file held as its bytes, all the bytes of the character whose first byte stands there, and
// none when a byte of a character's inside stands there (deleting it alone would split the
// character); else the one byte (none beyond the end).
int deleted_bytes(core::TextCharset charset, std::string_view line, int index);
// In a UTF-8 file held as its bytes, the index of the first byte of the character whose
// byte stands at `index` (the index itself for any other charset or byte).
int character_start(core::TextCharset charset, std::string_view line, int index);
// The same for every character of a typed text.
bool holds_typed_text(core::TextCharset charset, std::string_view text);

}  // namespace files
