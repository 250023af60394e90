// Line ends are found alike by every way of looking that the processor has.
#include "files/line_scan.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using namespace files;

// Random bytes with line ends, 1Ah and bytes above 7Fh, sparse and dense.
std::string random_text(std::mt19937& rng, std::size_t size, int density) {
  const char specials[] = {'\n', '\r', '\x1a', '\x80', '\xff', '\xc3'};
  std::string text(size, 'a');
  for (char& c : text) {
    c = static_cast<char>(' ' + rng() % 95);
    if (static_cast<int>(rng() % 100) < density) c = specials[rng() % 6];
  }
  return text;
}

TEST(LineScan, StopsOf64BytesAlikeEveryWay) {
  std::mt19937 rng(3);
  for (int trial = 0; trial < 3000; ++trial) {
    const std::string text = random_text(rng, 64, trial % 20);
    std::uint64_t high = 0;
    const std::uint64_t stops = line_scan::stops_one_by_one(text.data(), high);
    std::uint64_t other_high = 0;
#if defined(__SSE2__)
    EXPECT_EQ(line_scan::stops_by_sixteen(text.data(), other_high), stops);
    EXPECT_EQ(other_high, high);
#endif
#if defined(__x86_64__)
    if (line_scan::processor_compares_64_bytes) {
      EXPECT_EQ(line_scan::stops_at_once(text.data(), other_high), stops);
      EXPECT_EQ(other_high, high);
    }
#endif
  }
}

// The first stop and the ASCII flag of texts of every length round the step sizes.
TEST(LineScan, FirstStopAndAsciiOfEveryLength) {
  std::mt19937 rng(9);
  for (int trial = 0; trial < 3000; ++trial) {
    const std::string text = random_text(rng, rng() % 200, trial % 4);
    std::size_t expected = 0;
    bool expected_ascii = true;
    while (expected < text.size() && text[expected] != '\n' && text[expected] != '\r' && text[expected] != '\x1a') {
      if (static_cast<unsigned char>(text[expected]) >= 0x80) expected_ascii = false;
      ++expected;
    }
    bool ascii = true;
    EXPECT_EQ(first_stop(text.data(), text.size(), ascii), expected) << trial;
    EXPECT_EQ(ascii, expected_ascii) << trial;
  }
}

}  // namespace
