// The DOS text-file format, independent of where the bytes come from or go to.
//
// Reading: a line ends at LF (0Ah), and a CR (0Dh) standing just before that LF is dropped with
// it; 1Ah ends the text; the physical end ends the text too, and the bytes after the last LF
// form a last line of their own. Every other byte, NUL and lone CR included, is a character.
// Lines longer than 32767 characters come out in pieces of 32767.
//
// Writing: each line followed by CR LF, in records of 128 bytes; the rest of the last record is
// filled with 1Ah. Or, for files kept as Linux files, each line followed by LF and nothing
// else. Nothing at all is written for no lines.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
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
  // Consumes the rest of the text without keeping it.
  void skip_to_end();
  // After the end of the text: reads the rest of the file and tells whether anything but
  // 1Ah filling follows the end mark.
  bool text_after_end();

  bool long_line_seen() const { return long_line_seen_; }  // a line was cut into pieces
  // Offset in bytes of the end of the text (the first 1Ah, or the file's length).
  std::uint32_t text_end_offset() const { return text_end_offset_; }
  // The text is empty or its last byte is LF: appended lines start on a line of their own.
  bool ends_at_line_start() const { return last_byte_ == -1 || last_byte_ == '\n'; }
  // After the end of the text: lf when no line ended in CR LF and no 1Ah was found (a text
  // with no line end at all counts as lf), dos otherwise.
  core::TextConvention convention() const;

 private:
  int next_byte();  // -1 at the physical end
  void unread(int byte);
  void finish(int byte);
  void take_plain_run(std::string& line);

  Source source_;
  std::array<std::uint8_t, file_buffer_bytes> buffer_{};
  std::size_t buffer_length_ = 0;
  std::size_t buffer_position_ = 0;
  std::array<int, 2> pushed_{};  // bytes handed back, read again last-in first-out
  int pushed_count_ = 0;
  std::uint32_t consumed_ = 0;   // bytes taken so far, pushed-back ones not counted
  int last_byte_ = -1;           // last byte of the text, -1 before the first
  bool ended_ = false;
  bool mark_seen_ = false;
  bool crlf_seen_ = false;
  bool long_line_seen_ = false;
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
      : RecordWriter(std::move(sink), core::TextConvention::dos, start_offset) {}
  RecordWriter(Sink sink, core::TextConvention convention, std::uint32_t start_offset = 0)
      : sink_(std::move(sink)), convention_(convention), offset_(start_offset) {}

  // "\r\n" or "\n", as the convention has it.
  std::string_view line_end() const;

  // Each returns false once the disk has been found full; later calls then do nothing.
  bool write_line(std::string_view text);  // the text followed by line_end()
  bool write_bytes(std::string_view bytes);
  bool finish();  // dos: fills the last record with 1Ah; then flushes

 private:
  bool put(std::uint8_t byte);
  bool flush();

  Sink sink_;
  core::TextConvention convention_;
  std::array<std::uint8_t, file_buffer_bytes> buffer_{};
  std::size_t buffered_ = 0;
  std::uint32_t offset_ = 0;  // file offset of the next byte to be written
  bool full_ = false;
};

// Count of 1Ah bytes that complete the record in which `offset` lies (0 on a boundary).
int filling_bytes(std::uint32_t offset);

}  // namespace files
