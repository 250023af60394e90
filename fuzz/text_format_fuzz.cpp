// Text-file reader and writer: any bytes read into lines, the lines written (CR LF or LF) and
// read again give the same lines, and writing those gives the same bytes. An LF file cannot
// keep one CR at the end of a line (CR LF reads as a line end): that CR alone is lost.
#include <algorithm>
#include <vector>

#include "files/text_format.hpp"
#include "fuzz/fuzz_target.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads with the source handing out at most `chunk` bytes at a time (the reader must not
// depend on how the bytes arrive).
std::vector<std::string> read_lines(const Bytes& bytes, std::size_t chunk,
                                    core::LineEnd* seen = nullptr) {
  std::size_t at = 0;
  files::LineReader reader([&](std::span<std::uint8_t> out) {
    const std::size_t n = std::min({out.size(), bytes.size() - at, chunk});
    std::copy_n(bytes.begin() + static_cast<long>(at), n, out.begin());
    at += n;
    return n;
  });
  std::vector<std::string> lines;
  std::string line;
  while (reader.next_line(line)) {
    fuzz::check(line.size() <= 32767, "a line holds at most 32767 characters");
    lines.push_back(line);
  }
  if (seen != nullptr) {
    reader.text_after_end();
    *seen = reader.line_end();
  }
  return lines;
}

Bytes write_lines(const std::vector<std::string>& lines, const core::FileForm& form) {
  Bytes out;
  files::RecordWriter writer([&](std::span<const std::uint8_t> bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
    return true;
  }, form);
  for (const std::string& line : lines) fuzz::check(writer.write_line(line), "write_line");
  fuzz::check(writer.finish(), "finish");
  if (form.end_mark == core::EndMark::filled) fuzz::check(out.size() % files::record_bytes == 0, "whole records");
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Bytes input(data, data + size);
  const std::size_t chunk = size == 0 ? 1 : 1 + data[0] % 128;
  const bool lf = size > 0 && (data[0] & 0x80) != 0;
  const core::FileForm form = lf ? core::FileForm{} : core::dos_form;
  const std::vector<std::string> lines = read_lines(input, chunk);
  fuzz::check(lines == read_lines(input, files::file_buffer_bytes), "reading is chunk-independent");
  std::vector<std::string> expected = lines;
  bool cr_lost = false;
  for (std::string& line : expected) {
    if (lf && !line.empty() && line.back() == '\r') line.pop_back(), cr_lost = true;
  }
  const Bytes written = write_lines(lines, form);
  core::LineEnd seen{};
  const std::vector<std::string> again = read_lines(written, chunk, &seen);
  fuzz::check(again == expected, "lines survive a write and a read");
  if (!cr_lost) fuzz::check(seen == form.line_end || lines.empty(), "the written line end is seen");
  if (!cr_lost) fuzz::check(write_lines(again, form) == written, "writing is stable");
  return 0;
}
