#include "files/text_format.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using files::LineReader;
using files::RecordWriter;

// A source that hands out at most `chunk` bytes per read, to cross buffer boundaries.
LineReader::Source string_source(const std::string& bytes, std::size_t chunk) {
  auto position = std::make_shared<std::size_t>(0);
  return [bytes, chunk, position](std::span<std::uint8_t> buffer) {
    const std::size_t n = std::min({chunk, buffer.size(), bytes.size() - *position});
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(*position), n, buffer.begin());
    *position += n;
    return n;
  };
}

std::vector<std::string> read_all(LineReader& reader) {
  std::vector<std::string> lines;
  std::string line;
  while (reader.next_line(line)) lines.push_back(line);
  return lines;
}

// Writes through a sink that takes at most `room` bytes in all.
struct Disk {
  std::string bytes;
  std::size_t room = std::string::npos;
  RecordWriter::Sink sink() {
    return [this](std::span<const std::uint8_t> data) {
      const std::size_t n = std::min(data.size(), room - bytes.size());
      bytes.append(reinterpret_cast<const char*>(data.data()), n);
      return n == data.size();
    };
  }
};

std::string write_all(const std::vector<std::string>& lines) {
  Disk disk;
  RecordWriter writer(disk.sink());
  for (const auto& line : lines) EXPECT_TRUE(writer.write_line(line));
  EXPECT_TRUE(writer.finish());
  return disk.bytes;
}

std::string filled(std::string text) {
  text.append(static_cast<std::size_t>(files::filling_bytes(text.size())), '\x1A');
  return text;
}

struct RoundTrip {
  const char* name;
  std::string in;
  std::vector<std::string> lines;
  std::string out;  // before the 1Ah filling
  bool long_line;
};

const std::string x32767(32767, 'x');

const std::vector<RoundTrip> round_trips = {
    {"crlf_lf_and_cr_cr_lf", "A\r\nB\nC\r\r\n", {"A", "B", "C\r"}, "A\r\nB\r\nC\r\r\n", false},
    {"lone_cr_kept", "a\rb\n", {"a\rb"}, "a\rb\r\n", false},
    {"end_mark_inside", "A\nB\x1A" "C\n", {"A", "B"}, "A\r\nB\r\n", false},
    {"missing_last_lf", "A\nB", {"A", "B"}, "A\r\nB\r\n", false},
    {"cr_at_physical_end", "A\r", {"A\r"}, "A\r\r\n", false},
    {"empty_file", "", {}, "", false},
    {"empty_lines", "\n\r\n", {"", ""}, "\r\n\r\n", false},
    {"nul_bytes", std::string("\0x\0\n", 4), {std::string("\0x\0", 3)},
     std::string("\0x\0\r\n", 5), false},
    {"utf8_unchanged", "h\xC3\xA9\xE2\x82\xAC\n", {"h\xC3\xA9\xE2\x82\xAC"},
     "h\xC3\xA9\xE2\x82\xAC\r\n", false},
    {"crlf_across_buffer_end", std::string(2046, 'a') + "\r\nb\n",
     {std::string(2046, 'a'), "b"}, std::string(2046, 'a') + "\r\nb\r\n", false},
    {"longest_line_whole", x32767 + "\r\n", {x32767}, x32767 + "\r\n", false},
    {"long_line_in_pieces", x32767 + "yz\n", {x32767, "yz"}, x32767 + "\r\nyz\r\n", true},
    {"piece_starts_with_cr", x32767 + "\ry\n", {x32767, "\ry"}, x32767 + "\r\n\ry\r\n", true},
};

TEST(TextFormat, RoundTripsThroughLinesAtEveryChunkSize) {
  for (const RoundTrip& c : round_trips) {
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{7}, std::size_t{2048}}) {
      SCOPED_TRACE(std::string(c.name) + " chunk " + std::to_string(chunk));
      LineReader reader(string_source(c.in, chunk));
      EXPECT_EQ(read_all(reader), c.lines);
      EXPECT_EQ(reader.long_line_seen(), c.long_line);
      EXPECT_EQ(write_all(c.lines), filled(c.out));
    }
  }
}

// The reader tells of each line whether all its bytes are ASCII, wherever the first other
// byte lies, and whatever the next line holds.
TEST(TextFormat, TellsWhetherALineIsAscii) {
  for (std::size_t at = 0; at < 150; ++at) {
    SCOPED_TRACE("at " + std::to_string(at));
    const std::string head(at, 'x');
    LineReader reader(string_source(head + "\xC3\xA9y\n" + head + "\n\xE9" + head + "\r\nlast", 2048));
    std::string line;
    const bool expected[] = {false, true, false, true};
    for (bool ascii : expected) {
      ASSERT_TRUE(reader.next_line(line));
      EXPECT_EQ(reader.line_ascii(), ascii) << line;
    }
  }
}

// Lines are split at the first LF, CR LF or end mark at any position of a short line, and a
// lone CR stays in the line.
TEST(TextFormat, LineEndsAreFoundAtEveryPosition) {
  for (std::size_t at = 0; at < 150; ++at) {
    const std::string head(at, 'x');
    SCOPED_TRACE("at " + std::to_string(at));
    LineReader lf(string_source(head + "\nrest\n", 2048));
    EXPECT_EQ(read_all(lf), (std::vector<std::string>{head, "rest"}));
    LineReader crlf(string_source(head + "\r\nrest\r\n", 2048));
    EXPECT_EQ(read_all(crlf), (std::vector<std::string>{head, "rest"}));
    LineReader lone_cr(string_source(head + "\ry\n", 2048));
    EXPECT_EQ(read_all(lone_cr), (std::vector<std::string>{head + "\ry"}));
    LineReader mark(string_source(head + "\x1A" + "after", 2048));
    EXPECT_EQ(read_all(mark), (head.empty() ? std::vector<std::string>{} : std::vector<std::string>{head}));
  }
}

TEST(TextFormat, WrittenFilesFillTheirLastRecord) {
  EXPECT_EQ(write_all({"A", "B", "C"}), "A\r\nB\r\nC\r\n" + std::string(119, '\x1A'));
  EXPECT_EQ(write_all({std::string(126, 'q')}), std::string(126, 'q') + "\r\n");
  EXPECT_EQ(write_all({}), "");
  Disk disk;
  RecordWriter appended(disk.sink(), 3);  // writing after 3 bytes already in the file
  EXPECT_TRUE(appended.write_line("L") && appended.finish());
  EXPECT_EQ(disk.bytes, "L\r\n" + std::string(122, '\x1A'));
}

TEST(TextFormat, AFullDiskIsReportedAndStaysReported) {
  Disk disk;
  disk.room = 3000;
  RecordWriter writer(disk.sink());
  bool ok = true;
  for (int i = 0; i < 200 && ok; ++i) ok = writer.write_line(std::string(30, 'a'));
  EXPECT_FALSE(ok);
  EXPECT_FALSE(writer.write_line("more"));
  EXPECT_FALSE(writer.finish());
  EXPECT_EQ(disk.bytes.size(), 3000u);
}

TEST(TextFormat, TellsFillingFromTextAfterTheEndMark) {
  struct Case {
    std::string in;
    bool after_end;
    std::uint32_t text_end;
    bool at_line_start;
  };
  const Case cases[] = {
      {filled("A\r\n"), false, 3, true},
      {"A\n\x1A\x1A" "B", true, 2, true},
      {"A\n\x1A\n", true, 2, true},
      {"AB", false, 2, false},
      {"\x1A\x1A", false, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    LineReader reader(string_source(c.in, 5));
    EXPECT_EQ(reader.text_after_end(), c.after_end);
    EXPECT_EQ(reader.text_end_offset(), c.text_end);
    EXPECT_EQ(reader.ends_at_line_start(), c.at_line_start);
  }
}

// The form a file is kept in: its line end (the more common one, CR LF on a tie), its end
// mark (one 1Ah, or filling when the file is whole records) and whether its last line ended.
TEST(TextFormat, TellsTheFormOfAFile) {
  using core::EndMark;
  using core::LineEnd;
  struct Case {
    const char* name;
    std::string in;
    LineEnd line_end;
    EndMark mark;
    bool last_line_ended;
  };
  const Case cases[] = {
      {"lf_lines", "A\n\nB\n", LineEnd::lf, EndMark::none, true},
      {"no_last_line_end", "A\nB", LineEnd::lf, EndMark::none, false},
      {"no_line_end_at_all", "A", LineEnd::lf, EndMark::none, false},
      {"empty", "", LineEnd::lf, EndMark::none, true},
      {"lone_cr_inside", "a\rb\n", LineEnd::lf, EndMark::none, true},
      {"cr_at_physical_end", "A\r", LineEnd::lf, EndMark::none, false},
      {"one_crlf_among_lf", "A\nB\r\nC\n", LineEnd::lf, EndMark::none, true},
      {"crlf_on_a_tie", "A\nB\r\n", LineEnd::crlf, EndMark::none, true},
      {"cr_cr_lf", "C\r\r\n", LineEnd::crlf, EndMark::none, true},
      {"end_mark_after_lf_lines", "A\n\x1A", LineEnd::lf, EndMark::single, true},
      {"dos_filling", filled("A\r\nB"), LineEnd::crlf, EndMark::filled, false},
      {"crlf_across_buffer_end", std::string(2047, 'a') + "\r\nb\r\n", LineEnd::crlf, EndMark::none, true},
  };
  for (const Case& c : cases) {
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{2048}}) {
      SCOPED_TRACE(std::string(c.name) + " chunk " + std::to_string(chunk));
      LineReader reader(string_source(c.in, chunk));
      EXPECT_FALSE(reader.text_after_end());
      const core::FileForm form = reader.form();
      EXPECT_EQ(form.line_end, c.line_end);
      EXPECT_EQ(form.end_mark, c.mark);
      EXPECT_EQ(form.last_line_ended, c.last_line_ended);
    }
  }
}

// Each form written: line ends, end mark, the last line's end, the byte-order mark and the
// characters of the file (a code page 437 buffer's text written as UTF-8).
TEST(TextFormat, WritesEachForm) {
  using core::EndMark;
  using core::LineEnd;
  using core::TextCharset;
  struct Case {
    const char* name;
    core::FileForm form;
    TextCharset held;
    std::vector<std::string> lines;
    std::string out;
  };
  const Case cases[] = {
      {"dos", core::dos_form, TextCharset::cp437, {"A", "\x81"}, filled("A\r\n\x81\r\n")},
      {"crlf_unfilled", {LineEnd::crlf, EndMark::none, true, TextCharset::cp437, false}, TextCharset::cp437,
       {"A", "B"}, "A\r\nB\r\n"},
      {"lf_one_mark", {LineEnd::lf, EndMark::single, true, TextCharset::cp437, false}, TextCharset::cp437,
       {"A"}, "A\n\x1A"},
      {"no_mark_for_no_lines", {LineEnd::lf, EndMark::single, true, TextCharset::cp437, false},
       TextCharset::cp437, {}, ""},
      {"last_line_open", {LineEnd::lf, EndMark::none, false, TextCharset::cp437, false}, TextCharset::cp437,
       {"A", "B"}, "A\nB"},
      {"codes_as_utf8", {LineEnd::lf, EndMark::none, true, TextCharset::utf8, true}, TextCharset::utf8,
       {"Gr\x81\xE1" "e \x01\x7F"}, "\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F" "e \x01\x7F\n"},
      {"bytes_as_they_are", {LineEnd::lf, EndMark::none, true, TextCharset::utf8_bytes, false},
       TextCharset::utf8_bytes, {"\xE2\x82\xAC"}, "\xE2\x82\xAC\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Disk disk;
    RecordWriter writer(disk.sink(), c.form);
    EXPECT_TRUE(files::write_text(writer, c.form, c.held, static_cast<int>(c.lines.size()),
                                  [&](int k) { return std::string_view(c.lines[static_cast<std::size_t>(k - 1)]); }));
    EXPECT_EQ(disk.bytes, c.out);
  }
}

TEST(TextFormat, LfFilesAreLinesAndNothingElse) {
  const auto write_lf = [](const std::vector<std::string>& lines, std::uint32_t start) {
    Disk disk;
    RecordWriter writer(disk.sink(), core::FileForm{}, start);
    for (const auto& line : lines) EXPECT_TRUE(writer.write_line(line));
    EXPECT_TRUE(writer.finish());
    return disk.bytes;
  };
  EXPECT_EQ(write_lf({"A", "", "C\r"}, 0), "A\n\nC\r\n");
  EXPECT_EQ(write_lf({std::string(126, 'q')}, 0), std::string(126, 'q') + "\n");
  EXPECT_EQ(write_lf({"L"}, 3), "L\n");
  EXPECT_EQ(write_lf({}, 0), "");

  Disk disk;
  disk.room = 3000;
  RecordWriter writer(disk.sink(), core::FileForm{});
  bool ok = true;
  for (int i = 0; i < 200 && ok; ++i) ok = writer.write_line(std::string(30, 'a'));
  EXPECT_FALSE(ok);
  EXPECT_FALSE(writer.finish());
  EXPECT_EQ(disk.bytes.size(), 3000u);
}

// Random files of the bytes that matter: whatever is read, written and read again gives the
// same lines, and no line is longer than a text may be.
TEST(TextFormat, WritingWhatWasReadKeepsTheLines) {
  std::mt19937 random(1);
  const char alphabet[] = {'a', '\r', '\n', '\x1A', '\0'};
  for (int round = 0; round < 300; ++round) {
    std::string bytes;
    const int length = static_cast<int>(random() % 3000);
    for (int i = 0; i < length; ++i) bytes += alphabet[random() % sizeof alphabet];
    if (round % 50 == 0) bytes.insert(0, std::string(40000 + round, 'x'));
    LineReader first(string_source(bytes, 1 + random() % 3000));
    const std::vector<std::string> lines = read_all(first);
    for (const auto& line : lines) ASSERT_LE(line.size(), 32767u);
    LineReader second(string_source(write_all(lines), 2048));
    ASSERT_EQ(read_all(second), lines) << "round " << round;
  }
}

// A line shown where it lies in the buffer is the line a copy would have given, with the
// same ASCII finding and the same form of the file in the end, wherever the reads cut it.
// Every third round has long lines, which the search for their ends and high bytes crosses
// 64-byte steps in.
TEST(TextFormat, ShownLinesAreTheCopiedLines) {
  std::mt19937 random(7);
  const std::string alphabets[] = {"ab\r\n\n", "ab\r\n\n\x1A\xE9", std::string(60, 'a') + "\n\r\xE9"};
  for (int round = 0; round < 300; ++round) {
    std::string bytes;
    const int length = static_cast<int>(random() % 6000);
    const std::string& alphabet = alphabets[round % 3];
    for (int i = 0; i < length; ++i) bytes += alphabet[random() % alphabet.size()];
    const std::size_t chunk = 1 + random() % 3000;
    LineReader copied(string_source(bytes, chunk)), shown(string_source(bytes, chunk));
    std::string copy;
    std::string_view view;
    for (int k = 0;; ++k) {
      const bool more = copied.next_line(copy);
      ASSERT_EQ(shown.next_line(view), more) << "round " << round << " line " << k;
      if (!more) break;
      ASSERT_EQ(view, copy) << "round " << round << " line " << k;
      ASSERT_EQ(shown.line_ascii(), copied.line_ascii()) << "round " << round << " line " << k;
    }
    EXPECT_EQ(shown.text_after_end(), copied.text_after_end()) << round;
    const core::FileForm a = shown.form(), b = copied.form();
    EXPECT_EQ(a.line_end, b.line_end) << round;
    EXPECT_EQ(a.end_mark, b.end_mark) << round;
    EXPECT_EQ(a.last_line_ended, b.last_line_ended) << round;
    EXPECT_EQ(shown.text_end_offset(), copied.text_end_offset()) << round;
  }
}

}  // namespace
