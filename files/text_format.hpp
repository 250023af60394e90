// The DOS text-file format, independent of where the bytes come from or go to.
//
// Reading: a line ends at LF (0Ah), and a CR (0Dh) standing just before that LF is dropped with
// it; 1Ah ends the text; the physical end ends the text too, and the bytes after the last LF
// form a last line of their own. Every other byte, NUL and lone CR included, is a character.
// Lines longer than 32767 characters come out in pieces of 32767.
//
// Writing: each line followed by CR LF, in records of 128 bytes; the rest of the last record is
// filled with 1Ah. Or, as a file's form has it (core::FileForm), each line followed by LF or
// CR LF, then one 1Ah, the filling or nothing, the last line's end left out when the file had
// none. Nothing at all is written for no lines.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/editor.hpp"

namespace files {

inline constexpr std::uint8_t end_of_text_mark = 0x1A;
inline constexpr int record_bytes = 128;
inline constexpr int file_buffer_bytes = 2048;  // 16 records

class LineReader {
 public:
  // Fills the span with the next bytes of the file; returns how many (0 = physical end).
  // Failures are the source's business (the editor's source raises a run-time error).
  using Source = std::function<std::size_t(std::span<std::uint8_t>)>;

  explicit LineReader(Source source) : source_(std::move(source)) {}

  // Reads the next line into `line`; false (and `line` empty) once the text has ended.
  bool next_line(std::string& line);
  // The same, the line shown where it lies, valid until the next reading: a line that stands
  // whole in the buffer with its line end is not copied.
  bool next_line(std::string_view& line);
  // Consumes the rest of the text without keeping it.
  void skip_to_end();
  // After the end of the text: reads the rest of the file and tells whether anything but
  // 1Ah filling follows the end mark.
  bool text_after_end();

  bool long_line_seen() const { return long_line_seen_; }  // a line was cut into pieces
  bool line_ascii() const { return line_ascii_; }  // the line next_line gave is all ASCII
  // Offset in bytes of the end of the text (the first 1Ah, or the file's length).
  std::uint32_t text_end_offset() const { return text_end_offset_; }
  // The text is empty or its last byte is LF: appended lines start on a line of their own.
  bool ends_at_line_start() const { return last_byte_ == -1 || last_byte_ == '\n'; }
  // After the end of the text: crlf when at least as many lines ended in CR LF as in a lone
  // LF (and one did), else lf.
  core::LineEnd line_end() const;
  // After text_after_end: none without 1Ah; filled when the file's length is a whole number
  // of records, else single.
  core::EndMark end_mark() const;
  // The line end, end mark and last line's end of the text read (its charset left to the
  // caller).
  core::FileForm form() const;

 private:
  int next_byte();  // -1 at the physical end
  void unread(int byte);
  void finish(int byte);
  void take_plain_run(std::string& line);
  std::optional<std::string_view> line_in_buffer();
  std::size_t filled_words() const;  // the 64-byte steps the buffer's fill reaches into
  void map_stops();

  Source source_;
  std::array<std::uint8_t, file_buffer_bytes> buffer_{};
  std::size_t buffer_length_ = 0;
  std::size_t buffer_position_ = 0;
  // For each 64 bytes of the buffer, a bit for each LF, CR or 1Ah among them and one for each
  // byte that is not ASCII: found once a fill, so that each whole line costs a bit search.
  static constexpr std::size_t buffer_words = file_buffer_bytes / 64;
  std::array<std::uint64_t, buffer_words> stops_{}, high_{};
  bool stops_mapped_ = false;
  bool fill_ascii_ = false;  // the fill holds no byte that is not ASCII: every line in it is ASCII
  std::array<int, 2> pushed_{};  // bytes handed back, read again last-in first-out
  int pushed_count_ = 0;
  std::uint32_t consumed_ = 0;   // bytes taken so far, pushed-back ones not counted
  int last_byte_ = -1;           // last byte of the text, -1 before the first
  bool ended_ = false;
  bool mark_seen_ = false;
  int crlf_lines_ = 0;
  int lf_lines_ = 0;
  bool long_line_seen_ = false;
  std::string held_;  // a line next_line(std::string_view&) could not show in the buffer
  bool line_ascii_ = true;
  std::uint32_t text_end_offset_ = 0;
};

class RecordWriter {
 public:
  // Writes all the bytes of the span; false when fewer were taken (the disk is full).
  // Other failures are the sink's business.
  using Sink = std::function<bool(std::span<const std::uint8_t>)>;

  // `start_offset`: where in the file writing begins, so that the filling ends on a record
  // boundary of the whole file.
  explicit RecordWriter(Sink sink, std::uint32_t start_offset = 0)
      : RecordWriter(std::move(sink), core::dos_form, start_offset) {}
  // Only the form's line end and end mark matter here.
  RecordWriter(Sink sink, const core::FileForm& form, std::uint32_t start_offset = 0)
      : sink_(std::move(sink)), form_(form), line_end_(form.line_end == core::LineEnd::crlf ? "\r\n" : "\n"),
        start_offset_(start_offset), offset_(start_offset) {}

  // "\r\n" or "\n", as the form has it.
  std::string_view line_end() const { return line_end_; }

  // Each returns false once the disk has been found full; later calls then do nothing.
  bool write_line(std::string_view text);  // the text followed by line_end()
  bool write_bytes(std::string_view bytes);
  bool finish();  // the end mark after anything written (one 1Ah or the filling); then flushes

 private:
  bool put(std::uint8_t byte);
  bool flush();

  Sink sink_;
  core::FileForm form_;
  std::string_view line_end_;  // chosen once: every line is followed by it
  std::array<std::uint8_t, file_buffer_bytes> buffer_{};
  std::size_t buffered_ = 0;
  std::uint32_t start_offset_ = 0;
  std::uint32_t offset_ = 0;  // file offset of the next byte to be written
  bool full_ = false;
};

// Writes a text of `count` lines, line k (from 1) given by `line(k)` in the encoding of a
// buffer of charset `from`, as a file of `form` holds it: the byte-order mark first when the
// form has one, each line in the form's charset and line end (the last one's left out when
// the form has none), the end mark. False when the disk was found full. A line that has no
// form in the file's charset raises a run-time error: callers check with recodable_lines
// wherever the charsets can differ in that way.
using LineAt = std::function<std::string_view(int)>;
bool write_text(RecordWriter& writer, const core::FileForm& form, core::TextCharset from, int count,
                const LineAt& line);
// Every one of the lines has a form in a file of charset `to`.
bool recodable_lines(core::TextCharset from, core::TextCharset to, int count, const LineAt& line);

// Count of 1Ah bytes that complete the record in which `offset` lies (0 on a boundary).
int filling_bytes(std::uint32_t offset);

}  // namespace files
