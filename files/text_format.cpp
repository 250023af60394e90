#include "files/text_format.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/error_codes.hpp"
#include "core/run_error.hpp"
#include "files/charset.hpp"
#include "files/line_scan.hpp"

namespace files {

int LineReader::next_byte() {
  if (pushed_count_ > 0) {
    ++consumed_;
    return pushed_[--pushed_count_];
  }
  if (buffer_position_ == buffer_length_) {
    buffer_length_ = source_(buffer_);
    buffer_position_ = 0;
    stops_mapped_ = false;
    if (buffer_length_ == 0) return -1;
  }
  ++consumed_;
  return buffer_[buffer_position_++];
}

void LineReader::unread(int byte) {
  if (byte < 0) return;  // the physical end is found again by the next read
  pushed_[pushed_count_++] = byte;
  --consumed_;
}

void LineReader::finish(int byte) {
  ended_ = true;
  mark_seen_ = byte == end_of_text_mark;
  text_end_offset_ = mark_seen_ ? consumed_ - 1 : consumed_;
}

// Takes the run of ordinary bytes at the buffer position into `line` in one step, up to
// the line's limit; the byte that stops it (LF, CR, 1Ah, the buffer's end) is left for the
// byte-wise path.
void LineReader::take_plain_run(std::string& line) {
  if (pushed_count_ > 0 || buffer_position_ == buffer_length_) return;
  const char* begin = reinterpret_cast<const char*>(buffer_.data()) + buffer_position_;
  std::size_t n = std::min(buffer_length_ - buffer_position_,
                           static_cast<std::size_t>(core::max_text_length) - line.size());
  n = first_stop(begin, n, line_ascii_);
  if (n == 0) return;
  line.append(begin, n);
  buffer_position_ += n;
  consumed_ += static_cast<std::uint32_t>(n);
  last_byte_ = static_cast<std::uint8_t>(begin[n - 1]);
}

bool LineReader::next_line(std::string& line) {
  line.clear();
  line_ascii_ = true;
  if (ended_) return false;
  for (;;) {
    take_plain_run(line);
    const int byte = next_byte();
    if (byte < 0 || byte == end_of_text_mark) {
      finish(byte);
      return !line.empty();
    }
    last_byte_ = byte;
    if (byte == '\n') {
      ++lf_lines_;
      return true;
    }
    if (byte == '\r') {
      const int following = next_byte();
      if (following == '\n') {
        last_byte_ = following;
        ++crlf_lines_;
        return true;
      }
      unread(following);
    }
    if (line.size() == static_cast<std::size_t>(core::max_text_length)) {
      // The line goes on in a piece of its own; this byte starts it.
      unread(byte);
      long_line_seen_ = true;
      return true;
    }
    if (byte >= 0x80) line_ascii_ = false;
    line.push_back(static_cast<char>(byte));
  }
}

std::size_t LineReader::filled_words() const { return (buffer_length_ + 63) / 64; }

void LineReader::map_stops() {
  const char* bytes = reinterpret_cast<const char*>(buffer_.data());
  const std::size_t words = filled_words();
  for (std::size_t w = 0; w < words; ++w) stops_[w] = line_scan::stops_in_64(bytes + 64 * w, high_[w]);
  // The bytes past the fill are left from before, or zero: they stop nothing.
  if (const std::size_t tail = buffer_length_ % 64; tail != 0) {
    stops_[words - 1] &= (std::uint64_t{1} << tail) - 1;
    high_[words - 1] &= (std::uint64_t{1} << tail) - 1;
  }
  std::uint64_t high = 0;
  for (std::size_t w = 0; w < words; ++w) high |= high_[w];
  fill_ascii_ = high == 0;
  stops_mapped_ = true;
}

namespace {

// The bits from..to (exclusive) of a run of words are not all clear.
bool any_bit(const std::uint64_t* words, std::size_t from, std::size_t to) {
  if (from >= to) return false;
  std::uint64_t bits = 0;
  for (std::size_t w = from / 64; w <= (to - 1) / 64; ++w) {
    std::uint64_t word = words[w];
    if (w == from / 64) word &= ~std::uint64_t{0} << (from % 64);
    if (w == (to - 1) / 64 && to % 64 != 0) word &= (std::uint64_t{1} << (to % 64)) - 1;
    bits |= word;
  }
  return bits != 0;
}

}  // namespace

// The next line when it ends with LF or CR LF inside the buffer (the buffer is shorter than
// the length limit): every other case (1Ah, a lone CR, the buffer's end, bytes handed back)
// is the byte-wise path's, and nothing has been consumed.
std::optional<std::string_view> LineReader::line_in_buffer() {
  static_assert(file_buffer_bytes < core::max_text_length, "a line in the buffer is never cut");
  if (ended_ || pushed_count_ > 0 || buffer_position_ == buffer_length_) return std::nullopt;
  if (!stops_mapped_) map_stops();
  std::size_t w = buffer_position_ / 64;
  std::uint64_t bits = stops_[w] & (~std::uint64_t{0} << (buffer_position_ % 64));
  const std::size_t words = filled_words();
  while (bits == 0 && ++w < words) bits = stops_[w];
  if (bits == 0) return std::nullopt;
  const std::size_t stop = 64 * w + static_cast<std::size_t>(std::countr_zero(bits));
  const char* begin = reinterpret_cast<const char*>(buffer_.data()) + buffer_position_;
  const std::size_t n = stop - buffer_position_, left = buffer_length_ - buffer_position_;
  std::size_t end_bytes = 0;
  if (begin[n] == '\n') end_bytes = 1;
  else if (n + 1 < left && begin[n] == '\r' && begin[n + 1] == '\n') end_bytes = 2;
  if (end_bytes == 0) return std::nullopt;
  const bool ascii = fill_ascii_ || !any_bit(high_.data(), buffer_position_, stop);
  ++(end_bytes == 1 ? lf_lines_ : crlf_lines_);
  buffer_position_ += n + end_bytes;
  consumed_ += static_cast<std::uint32_t>(n + end_bytes);
  last_byte_ = '\n';
  line_ascii_ = ascii;
  return std::string_view(begin, n);
}

bool LineReader::next_line(std::string_view& line) {
  if (const std::optional<std::string_view> whole = line_in_buffer()) {
    line = *whole;
    return true;
  }
  const bool more = next_line(held_);
  line = held_;
  return more;
}

void LineReader::skip_to_end() {
  std::string line;
  while (next_line(line)) {
  }
}

bool LineReader::text_after_end() {
  skip_to_end();
  if (!mark_seen_) return false;
  for (int byte = next_byte(); byte >= 0; byte = next_byte()) {
    if (byte != end_of_text_mark) return true;
  }
  return false;
}

core::LineEnd LineReader::line_end() const {
  return crlf_lines_ > 0 && crlf_lines_ >= lf_lines_ ? core::LineEnd::crlf : core::LineEnd::lf;
}

core::EndMark LineReader::end_mark() const {
  if (!mark_seen_) return core::EndMark::none;
  return consumed_ % record_bytes == 0 ? core::EndMark::filled : core::EndMark::single;
}

core::FileForm LineReader::form() const {
  core::FileForm form;
  form.line_end = line_end();
  form.end_mark = end_mark();
  form.last_line_ended = ends_at_line_start();
  return form;
}

int filling_bytes(std::uint32_t offset) {
  return static_cast<int>((record_bytes - offset % record_bytes) % record_bytes);
}

bool RecordWriter::flush() {
  if (buffered_ == 0 || full_) return !full_;
  full_ = !sink_(std::span<const std::uint8_t>(buffer_.data(), buffered_));
  buffered_ = 0;
  return !full_;
}

bool RecordWriter::put(std::uint8_t byte) {
  if (full_) return false;
  buffer_[buffered_++] = byte;
  ++offset_;
  return buffered_ < buffer_.size() || flush();
}

// Copies into the buffer in runs, flushing each time it fills.
bool RecordWriter::write_bytes(std::string_view bytes) {
  while (!bytes.empty()) {
    if (full_) return false;
    const std::size_t run = std::min(bytes.size(), buffer_.size() - buffered_);
    std::memcpy(buffer_.data() + buffered_, bytes.data(), run);
    buffered_ += run;
    offset_ += static_cast<std::uint32_t>(run);
    bytes.remove_prefix(run);
    if (buffered_ == buffer_.size() && !flush()) return false;
  }
  return !full_;
}

bool RecordWriter::write_line(std::string_view text) {
  const std::string_view end = line_end_;
  const std::size_t size = text.size() + end.size();
  if (!full_ && buffered_ + size < buffer_.size()) {
    // The whole line fits without filling the buffer: no flush can come of it.
    // An empty line's view may hold no pointer, which memcpy must not be given.
    std::uint8_t* at = buffer_.data() + buffered_;
    if (!text.empty()) std::memcpy(at, text.data(), text.size());
    at += text.size();
    // One or two bytes, put without a call.
    if (end.size() == 2) *at++ = static_cast<std::uint8_t>(end.front());
    *at = static_cast<std::uint8_t>(end.back());
    buffered_ += size;
    offset_ += static_cast<std::uint32_t>(size);
    return true;
  }
  return write_bytes(text) && write_bytes(end);
}

bool RecordWriter::finish() {
  int marks = 0;
  if (form_.end_mark == core::EndMark::filled) marks = filling_bytes(offset_);
  if (form_.end_mark == core::EndMark::single && offset_ > start_offset_) marks = 1;
  for (; marks > 0; --marks) {
    if (!put(end_of_text_mark)) return false;
  }
  return flush();
}

bool write_text(RecordWriter& writer, const core::FileForm& form, core::TextCharset from, int count,
                const LineAt& line) {
  const Encoding held = buffer_encoding(from);
  const Encoding written = file_encoding(form.charset);
  if (count > 0 && form.byte_order_mark && !writer.write_bytes(byte_order_mark)) return false;
  for (int k = 1; k <= count; ++k) {
    const std::string_view text = line(k);
    std::optional<std::string> recoded;
    if (held != written && !is_ascii(text)) {
      recoded = recode(text, held, written);
      if (!recoded) core::raise_error(core::error_code::no_character);
    }
    const std::string_view bytes = recoded ? std::string_view(*recoded) : text;
    const bool ended = k < count || form.last_line_ended;
    if (!(ended ? writer.write_line(bytes) : writer.write_bytes(bytes))) return false;
  }
  return writer.finish();
}

bool recodable_lines(core::TextCharset from, core::TextCharset to, int count, const LineAt& line) {
  const Encoding held = buffer_encoding(from);
  const Encoding written = file_encoding(to);
  if (held == written) return true;
  for (int k = 1; k <= count; ++k) {
    const std::string_view text = line(k);
    if (!is_ascii(text) && !recode(text, held, written)) return false;
  }
  return true;
}

}  // namespace files
