// The colours guessed from the environment, and the terminfo reader behind the guess.
#include "host/terminal_colours.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using host::ColourMode;

// A compiled entry in either number format whose number 13 (`colors`) is `colours`.
std::string entry(bool wide, int colours, int numbers = 15) {
  std::string e;
  auto put = [&](long v, int size) {
    for (int i = 0; i < size; ++i) e += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  const std::string names = std::string("test|a test entry") + '\0';  // 18 bytes
  put(wide ? 01036 : 0432, 2);
  put(static_cast<long>(names.size()), 2);
  put(1, 2);  // booleans: one, so the numbers start after a pad byte
  put(numbers, 2);
  put(0, 2);
  put(0, 2);
  e += names;
  e += '\1';
  e += '\0';  // the pad byte
  for (int i = 0; i < numbers; ++i) put(i == 13 ? colours : -1, wide ? 4 : 2);
  return e;
}

TEST(TerminalColours, ReadsTheColoursOfACompiledEntry) {
  EXPECT_EQ(host::terminfo_colours(entry(false, 8)), 8);
  EXPECT_EQ(host::terminfo_colours(entry(false, 256)), 256);
  EXPECT_EQ(host::terminfo_colours(entry(true, 0x1000000)), 0x1000000);
  EXPECT_EQ(host::terminfo_colours(entry(false, -1)), -1);      // absent
  EXPECT_EQ(host::terminfo_colours(entry(false, 8, 13)), -1);   // too few numbers
  EXPECT_EQ(host::terminfo_colours(entry(false, 8).substr(0, 40)), -1);  // cut short
  EXPECT_EQ(host::terminfo_colours("not an entry at all"), -1);
}

TEST(TerminalColours, FindsTheEntryOfTerm) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "terminal_colours_test";
  std::filesystem::create_directories(dir / "m");
  std::ofstream(dir / "m" / "my-term", std::ios::binary) << entry(false, 256);
  ::setenv("TERMINFO", dir.c_str(), 1);
  EXPECT_EQ(host::terminfo_colours_of("my-term"), 256);
  EXPECT_EQ(host::terminfo_colours_of("no-such-term-anywhere"), -1);
  EXPECT_EQ(host::terminfo_colours_of("../m/my-term"), -1);  // a name, never a path
  // Only a regular file is read: a pipe in its place does not hold the start-up up.
  std::filesystem::create_directories(dir / "p");
  ASSERT_EQ(::mkfifo((dir / "p" / "pipe-term").c_str(), 0600), 0);
  EXPECT_EQ(host::terminfo_colours_of("pipe-term"), -1);
  ::unsetenv("TERMINFO");
  std::filesystem::remove_all(dir);
}

TEST(TerminalColours, GuessesFromTheEnvironment) {
  struct Case {
    const char* colorterm;
    const char* term;
    int terminfo;
    ColourMode mode;
    bool entry_read;  // the names do not tell
  };
  const Case table[] = {
      {"truecolor", "xterm", 8, ColourMode::true_colour, false},
      {"24bit", nullptr, -1, ColourMode::true_colour, false},
      {nullptr, "xterm-256color", -1, ColourMode::indexed256, false},  // named
      {"", "xterm-kitty", 256, ColourMode::indexed256, true},          // from the entry
      {"yes", "tmux-256color", 256, ColourMode::indexed256, false},
      {nullptr, "xterm", 8, ColourMode::indexed16, true},
      {nullptr, "linux", 8, ColourMode::indexed16, true},
      {nullptr, nullptr, -1, ColourMode::indexed16, true},
  };
  for (const Case& c : table) {
    bool read = false;
    const auto terminfo = [&] {
      read = true;
      return c.terminfo;
    };
    EXPECT_EQ(host::guess_colour_mode(c.colorterm, c.term, terminfo), c.mode)
        << (c.term ? c.term : "-") << " " << (c.colorterm ? c.colorterm : "-");
    EXPECT_EQ(read, c.entry_read) << (c.term ? c.term : "-");
  }
}

}  // namespace
