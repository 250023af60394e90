// Text-file reader and writer: any bytes read into lines, the lines written and read again
// give the same lines, and writing those gives the same bytes.
#include <algorithm>
#include <vector>

#include "files/text_format.hpp"
#include "fuzz/fuzz_target.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads with the source handing out at most `chunk` bytes at a time (the reader must not
// depend on how the bytes arrive).
std::vector<std::string> read_lines(const Bytes& bytes, std::size_t chunk) {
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
  return lines;
}

Bytes write_lines(const std::vector<std::string>& lines) {
  Bytes out;
  files::RecordWriter writer([&](std::span<const std::uint8_t> bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
    return true;
  });
  for (const std::string& line : lines) fuzz::check(writer.write_line(line), "write_line");
  fuzz::check(writer.finish(), "finish");
  fuzz::check(out.size() % files::record_bytes == 0, "whole records");
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Bytes input(data, data + size);
  const std::size_t chunk = size == 0 ? 1 : 1 + data[0] % 200;
  const std::vector<std::string> lines = read_lines(input, chunk);
  fuzz::check(lines == read_lines(input, files::file_buffer_bytes), "reading is chunk-independent");
  const Bytes written = write_lines(lines);
  const std::vector<std::string> again = read_lines(written, chunk);
  fuzz::check(again == lines, "lines survive a write and a read");
  fuzz::check(write_lines(again) == written, "writing is stable");
  return 0;
}
