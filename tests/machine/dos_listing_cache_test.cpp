#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>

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
