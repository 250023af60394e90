// Names and links as the host has them: the names DOS kept for its devices are ordinary
// files, a symbolic link is saved through to its target, and a file with several hard links
// is saved in place.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "tests/files/files_fixture.hpp"

namespace files_test {
namespace {

namespace fs = std::filesystem;

std::string lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// Host names as a user would type them; each is a file, whatever DOS would make of it.
constexpr const char* device_names[] = {"nul.txt", "NUL", "con.c", "prn", "aux.h", "COM1.txt",
                                        "lpt1"};

TEST(HostNames, DeviceNamesOnTheCommandLineAreFiles) {
  for (const char* name : device_names) {
    SCOPED_TRACE(name);
    const std::string base = lower(std::string(name).substr(0, std::string(name).find('.')));
    {  // an existing file opens, and is saved with its backup
      auto ed = editor_on(name, {{name, "keep me\n"}});
      ed->start();
      EXPECT_EQ(lines_of(*ed), std::vector<std::string>{"keep me"}) << ed->screen_text();
      set_lines(*ed, {"changed"});
      ed->keys("QS<Enter>");
      EXPECT_TRUE(ed->ended()) << ed->screen_text();
      EXPECT_EQ(ed->read_file(name), filled("changed\r\n"));
      EXPECT_EQ(ed->read_file(base + ".bak"), "keep me\n");
    }
    {  // a new one is created as a file
      auto ed = editor_on(name, {});
      ed->start();
      EXPECT_EQ(ed->editor().buffer().is_new_file, 1);
      set_lines(*ed, {"new"});
      ed->keys("QS<Enter>");
      EXPECT_TRUE(ed->ended()) << ed->screen_text();
      EXPECT_EQ(ed->read_file(lower(name)), filled("new\r\n"));
    }
  }
}

TEST(HostNames, DeviceNamesAtThePromptAndInTheMenuAreFiles) {
  testing_support::HeadlessEditor ed;
  ed.write_file("nul.txt", "keep me\n");
  ed.write_file("prn", "P1\nP2\n");
  ed.write_file("con.c", "erase me\n");
  ed.keys("nul.txt<Enter>");  // FILE NAME:
  EXPECT_EQ(lines_of(ed), std::vector<std::string>{"keep me"}) << ed.screen_text();
  ed.keys("FR<Enter>PRN<Enter>1<Enter>2<Enter>2<Enter>");
  EXPECT_EQ(lines_of(ed), (std::vector<std::string>{"keep me", "P1", "P2"})) << ed.screen_text();
  ed.keys("FW<Enter>aux.h<Enter>2<Enter>3<Enter>");
  EXPECT_EQ(ed.read_file("aux.h"), filled("P1\r\nP2\r\n"));
  ed.keys("FE<Enter>con.c<Enter>Y<Enter>");
  EXPECT_FALSE(ed.file_exists("con.c")) << ed.screen_text();
  ed.keys("QS<Enter>");
  EXPECT_EQ(ed.read_file("nul.txt"), filled("keep me\r\nP1\r\nP2\r\n"));
}

}  // namespace
}  // namespace files_test
