/*
 * Checks DOS file searches on a small host tree: which names a pattern and attribute mask find, in
 * what order, and what the search record holds. A search starts with find_first and goes on with
 * find_next on the same record, so two records can run two searches side by side.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include "tests/machine/dos_fixture.hpp"

namespace {

using machine::DosError;
using machine::SearchRecord;
using dos_testing::TempDir;
using dos_testing::write_host;
namespace dos = machine::dos;
namespace fs = std::filesystem;

// The name starts at offset 30 and is read up to its NUL, so the record must come from a
// successful step.
std::string name_of(const SearchRecord& r) {
  return std::string(reinterpret_cast<const char*>(&r[30]));
}

// Every name a search returns, in order; "error N" when the first step fails.
std::vector<std::string> search(machine::Machine& m, const std::string& pattern,
                                std::uint16_t mask = 0x14) {
  SearchRecord record{};
  DosError e = dos::find_first(m, pattern, mask, record);
  if (e != DosError::none) return {"error " + std::to_string(static_cast<int>(e))};
  std::vector<std::string> names;
  do names.push_back(name_of(record));
  while (dos::find_next(m, record) == DosError::none);
  // Asking again after the end must give the same answer, not start over.
  EXPECT_EQ(dos::find_next(m, record), DosError::no_more_files);
  return names;
}

using Names = std::vector<std::string>;

struct SearchTest : ::testing::Test {
  TempDir c;
  std::unique_ptr<machine::Machine> m;
  void SetUp() override {
    // Five bytes, the size that the record test expects.
    write_host(c.path() / "src" / "main.c", "12345");
    write_host(c.path() / "src" / "Makefile", "");
    write_host(c.path() / "src" / "notes.text", "");
    write_host(c.path() / "src" / ".hidden", "");
    fs::create_directories(c.path() / "src" / "lib");
    write_host(c.path() / "readme.md", "");
    m = dos_testing::dos_machine(c.path());
  }
};

// In the mask, 0x10 admits directories, 0x04 system files and 0x02 hidden ones, so .hidden shows
// up only with 0x16. Plain files need no bit, while 0x08 asks for a volume label and finds nothing
// here. The root has no dot entries, and a wildcard in a directory part is a path error.
TEST_F(SearchTest, PatternsMasksAndDotEntries) {
  struct Case {
    const char* pattern;
    std::uint16_t mask;
    Names names;
  };
  // pattern, attribute mask, names found in order
  const Case cases[] = {
      {"\\SRC\\*.*", 0x14, {".", "..", "LIB", "MAIN.C", "MAKEFILE", "NOTES~1.TEX"}},
      {"\\SRC\\*.*", 0x00, {"MAIN.C", "MAKEFILE", "NOTES~1.TEX"}},
      {"\\SRC\\*.*", 0x16, {".", "..", "HIDDEN~1", "LIB", "MAIN.C", "MAKEFILE", "NOTES~1.TEX"}},
      {"\\SRC\\*", 0x14, {".", "..", "LIB", "MAKEFILE"}},
      {"src\\m*.?", 0x14, {"MAIN.C", "MAKEFILE"}},
      {"C:\\*.*", 0x14, {"README.MD", "SRC"}},
      {"\\SRC\\LIB\\*.*", 0x14, {".", ".."}},
      {"\\SRC\\*.XYZ", 0x14, {"error 18"}},
      {"\\NOPE\\*.*", 0x14, {"error 3"}},
      {"\\S*\\*.*", 0x14, {"error 3"}},
      {"\\SRC\\*.*", 0x08, {"error 18"}},
      {"\\SRC\\NUL", 0x14, {"error 18"}},  // a device name is a file name like any other
  };
  for (const Case& c : cases) EXPECT_EQ(search(*m, c.pattern, c.mask), c.names) << c.pattern;
}

TEST_F(SearchTest, RecordFieldsAndSideBySideSearches) {
  fs::path main_c = c.path() / "src" / "main.c";
  struct tm when {};
  when.tm_year = 2024 - 1900, when.tm_mon = 2, when.tm_mday = 15;
  // With -1, mktime works out daylight saving itself, so the local time stays 13:45:31.
  when.tm_hour = 13, when.tm_min = 45, when.tm_sec = 31, when.tm_isdst = -1;
  utimbuf times{mktime(&when), mktime(&when)};
  ::utime(main_c.c_str(), &times);

  SearchRecord record;
  // Blanks make any byte written past the name's end show up in the check of offset 37.
  record.fill(' ');
  ASSERT_EQ(dos::find_first(*m, "\\SRC\\MAIN.C", 0x14, record), DosError::none);
  EXPECT_EQ(record[21], 0x20);
  // DOS keeps seconds in steps of two, so 31 is stored as 15.
  EXPECT_EQ(record[22] | (record[23] << 8), (13 << 11) | (45 << 5) | 15);
  // Years count from 1980, so 2024 is 44; months count from 1, so March is 3 here but 2 in tm_mon.
  EXPECT_EQ(record[24] | (record[25] << 8), (44 << 9) | (3 << 5) | 15);
  EXPECT_EQ(record[26], 5);
  EXPECT_EQ(record[27] | record[28] | record[29], 0);
  EXPECT_EQ(name_of(record), "MAIN.C");
  EXPECT_EQ(record[37], ' ');  // nothing after the name's NUL is touched

  SearchRecord outer{}, inner{};
  ASSERT_EQ(dos::find_first(*m, "\\*.*", 0x14, outer), DosError::none);
  ASSERT_EQ(dos::find_first(*m, "\\SRC\\M*.*", 0x14, inner), DosError::none);
  // The inner search has started in another directory meanwhile; the outer one must still go on
  // from README.MD to SRC.
  EXPECT_EQ(dos::find_next(*m, outer), DosError::none);
  EXPECT_EQ(name_of(outer), "SRC");
  EXPECT_EQ(dos::find_next(*m, inner), DosError::none);
  EXPECT_EQ(name_of(inner), "MAKEFILE");
  EXPECT_EQ(dos::find_next(*m, outer), DosError::no_more_files);
}

}  // namespace
