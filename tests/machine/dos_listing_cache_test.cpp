#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include "machine/dos_directory.hpp"
#include "tests/machine/dos_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using dos_testing::TempDir;
using dos_testing::write_host;
using machine::HostEntry;
using machine::ListingCache;

// Waits until the clock the kernel stamps changes with has passed the directory's change
// time, so that a change made now gives the directory a different time.
void wait_for_later_stamp(const fs::path& dir) {
  struct stat st {};
  ASSERT_EQ(stat(dir.c_str(), &st), 0);
  for (;;) {
    timespec now {};
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    if (now.tv_sec > st.st_ctim.tv_sec ||
        (now.tv_sec == st.st_ctim.tv_sec && now.tv_nsec > st.st_ctim.tv_nsec))
      return;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

std::string host_name_of(const fs::path& dir, ListingCache& cache, const char* component) {
  std::optional<HostEntry> e = machine::look_up_host_entry(dir, dir, component, &cache);
  return e ? e->host_name : "-";
}

// Looking a name up, by its host name or its DOS name, gives what the whole listing says,
// whether or not the listing has been put in order yet: names alike but for case, aliases
// and names that look like aliases.
TEST(NamedListing, LookupsAgreeWithTheWholeListing) {
  const std::vector<std::string> pool = {"a.c",       "A.C",          "A.c",        "readme",
                                         "README",    "ReadMe",       "long name.txt", "LONGNA~1.TXT",
                                         "longna~1.txt", "verylongname.c", "VERYLO~1.C", "x~1",
                                         "X~1",       ".hidden",      "makefile",   "Makefile",
                                         " .text",    "_.text"};
  std::mt19937 rng(5);
  for (int trial = 0; trial < 300; ++trial) {
    std::vector<std::string> names;
    for (const std::string& name : pool)
      if (rng() % 2 == 0) names.push_back(name);
    std::shuffle(names.begin(), names.end(), rng);
    const machine::NamedListing whole(names);
    const std::vector<std::string>& order = whole.host_names();
    const std::vector<std::string>& dos = whole.dos_names();
    for (std::size_t i = 0; i < order.size(); ++i) {
      for (bool ordered_first : {false, true}) {
        const machine::NamedListing fresh(names);
        if (ordered_first) fresh.host_names();
        const auto by_host = fresh.by_host_name(order[i]);
        ASSERT_TRUE(by_host);
        EXPECT_EQ(by_host->dos_name, dos[i]) << order[i];
        const auto by_dos = fresh.by_dos_name(dos[i]);
        ASSERT_TRUE(by_dos);
        EXPECT_EQ(by_dos->host_name, order[i]) << dos[i];
      }
    }
    const machine::NamedListing fresh(names);
    for (const char* absent : {"NOSUCH", "LONGNA~9.TXT", "nosuch"}) {
      EXPECT_FALSE(fresh.by_dos_name(absent)) << absent;
      EXPECT_FALSE(fresh.by_host_name(absent)) << absent;
    }
  }
}

// The same in crowded directories, where one alias is worked out among its rivals only:
// many names alike in their first characters, so that numbers reach two and three digits and
// cut the base shorter; names spelled like aliases; dots, blanks and multi-byte characters
// that the aliases drop or replace; extensions alike but for case and length.
TEST(NamedListing, AliasesInCrowdedDirectoriesAgreeWithTheWholeListing) {
  const std::vector<std::string> starts = {"abcdefgh", "abcdefxy", "Abcdexyz", "abcde", "abcd",
                                           "abc~1", "abcdef~1", "abcde~10", "ab cdefg", "a.bcdefgh",
                                           ".abcdefg", "ab\xc3\xa9" "cdefg", "zzz", " ", "_"};
  const std::vector<std::string> exts = {"", ".c", ".C", ".txt", ".TXT", ".text", "."};
  std::mt19937 rng(11);
  for (int trial = 0; trial < 120; ++trial) {
    const std::size_t count = 1 + rng() % (trial % 3 == 0 ? 150 : 24);
    std::vector<std::string> names;
    while (names.size() < count) {
      std::string name = starts[rng() % starts.size()];
      for (std::size_t extra = rng() % 3; extra > 0; --extra) name += static_cast<char>('a' + rng() % 3);
      name += exts[rng() % exts.size()];
      if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    const machine::NamedListing whole(names);
    const std::vector<std::string>& order = whole.host_names();
    const std::vector<std::string>& dos = whole.dos_names();
    const machine::NamedListing reused(names);  // keeps the aliases it has worked out
    for (std::size_t i = 0; i < order.size(); ++i) {
      EXPECT_EQ(machine::NamedListing(names).by_host_name(order[i])->dos_name, dos[i]) << order[i];
      const auto by_dos = machine::NamedListing(names).by_dos_name(dos[i]);
      ASSERT_TRUE(by_dos) << dos[i];
      EXPECT_EQ(by_dos->host_name, order[i]) << dos[i];
      EXPECT_EQ(reused.by_dos_name(dos[i])->host_name, order[i]) << dos[i];
      EXPECT_EQ(reused.by_host_name(order[i])->dos_name, dos[i]) << order[i];
    }
    for (const char* alias : {"ABCDEF~9", "ABCDE~99", "ABCD~999.C", "ABC~1~1"}) {
      const bool listed = std::find(dos.begin(), dos.end(), alias) != dos.end();
      EXPECT_EQ(machine::NamedListing(names).by_dos_name(alias).has_value(), listed) << alias;
    }
  }
}

TEST(ListingCache, SeesADirectoryChangedBetweenLookups) {
  struct Case {
    bool keep_unsettled;  // every listing kept, however fresh
    bool wait;            // let the change get a later time stamp
  };
  // keep unsettled listings, wait for a later stamp
  constexpr Case cases[] = {{false, false}, {true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keep_unsettled);
    TempDir d;
    ListingCache cache(c.keep_unsettled);
    write_host(d.path() / "longfilename.txt", "x");
    EXPECT_EQ(host_name_of(d.path(), cache, "LONGFI~1.TXT"), "longfilename.txt");
    EXPECT_EQ(host_name_of(d.path(), cache, "B.TXT"), "-");
    if (c.wait) wait_for_later_stamp(d.path());
    // A new name sorting first takes over the alias; a new file is found.
    write_host(d.path() / "longfiaaa.txt", "x");
    write_host(d.path() / "b.txt", "x");
    EXPECT_EQ(host_name_of(d.path(), cache, "LONGFI~1.TXT"), "longfiaaa.txt");
    EXPECT_EQ(host_name_of(d.path(), cache, "LONGFI~2.TXT"), "longfilename.txt");
    EXPECT_EQ(host_name_of(d.path(), cache, "B.TXT"), "b.txt");
    if (c.wait) wait_for_later_stamp(d.path());
    fs::remove(d.path() / "b.txt");
    EXPECT_EQ(host_name_of(d.path(), cache, "B.TXT"), "-");
  }
}

TEST(ListingCache, KeepsNoListingOfADirectoryGone) {
  TempDir d;
  ListingCache cache(true);
  fs::create_directory(d.path() / "sub");
  write_host(d.path() / "sub" / "a.txt", "x");
  EXPECT_EQ(host_name_of(d.path() / "sub", cache, "A.TXT"), "a.txt");
  wait_for_later_stamp(d.path() / "sub");
  fs::remove_all(d.path() / "sub");
  fs::create_directory(d.path() / "sub");  // same path, another directory
  EXPECT_EQ(host_name_of(d.path() / "sub", cache, "A.TXT"), "-");
}

}  // namespace
