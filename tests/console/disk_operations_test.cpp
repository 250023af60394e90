/*
 * Runs the console's disk calls on both machine kinds and expects the same results from each.
 * Every pass of a test's loop builds a fresh bench, which makes a directory tree, maps it to two
 * drives and puts the console of that kind on a new machine, so no selected drive or directory
 * carries over from one kind to the next. The tests then work through the console interface alone
 * and compare return codes and the strings or search record that it fills in.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "console/int49/int49_console.hpp"
#include "console/pc/pc_console.hpp"
#include "host/headless.hpp"
#include "machine/machine.hpp"

namespace console_tests {
namespace {

namespace fs = std::filesystem;

// Drives C: and D: on fresh temporary directories; C: holds SUB\DEEP and two files.
class DiskBench {
 public:
  explicit DiskBench(machine::MachineKind kind) {
    // The object's own address is part of the name, so benches that are alive together in one
    // process get different directories.
    root_ = fs::temp_directory_path() /
            ("merivex-console-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    fs::create_directories(root_ / "c" / "sub" / "deep");
    fs::create_directories(root_ / "d");
    for (const char* name : {"one.txt", "two.txt"}) std::ofstream(root_ / "c" / name) << "x";
    machine::MachineConfig config;
    config.kind = kind;
    config.drives = {{'C', (root_ / "c").string()}, {'D', (root_ / "d").string()}};
    config.current_host_directory = (root_ / "c").string();
    m_ = machine::make_machine(config, {&terminal_, &clock_, nullptr});
    if (kind == machine::MachineKind::int49) {
      console = std::make_unique<console::int49::Int49Console>(*m_);
    } else {
      console = std::make_unique<console::pc::PcConsole>(*m_);
    }
  }
  ~DiskBench() { fs::remove_all(root_); }
  std::unique_ptr<console::Console> console;

 private:
  fs::path root_;
  // Declared before terminal_, which is built from it, and before m_, whose machine is given
  // pointers to both; the machine is therefore destroyed first.
  host::HeadlessClock clock_;
  host::HeadlessTerminal terminal_{clock_};
  std::unique_ptr<machine::Machine> m_;
};

constexpr machine::MachineKind kinds[] = {machine::MachineKind::pc, machine::MachineKind::int49};

TEST(ConsoleDisks, DriveNinetyNineOnlyAsksForTheCurrentDrive) {
  for (machine::MachineKind kind : kinds) {
    DiskBench b(kind);
    EXPECT_EQ(b.console->select_disk(99), 2);  // C:
    EXPECT_EQ(b.console->select_disk(99), 2);
    // D: is number 3 counted from 0, so a count that includes it is at least 4.
    EXPECT_GE(b.console->select_disk(3), 4);   // selects D:, returns the number of drives
    EXPECT_EQ(b.console->select_disk(99), 3);
    b.console->select_disk(20);                // not mapped: nothing changes
    EXPECT_EQ(b.console->select_disk(99), 3);
  }
}

// select_disk counts from 0 = A; reading a directory counts from 1 = A, 0 being the current one.
TEST(ConsoleDisks, DirectoryIsReadWithDrivesCountedFromOneWithoutLeadingBackslash) {
  for (machine::MachineKind kind : kinds) {
    DiskBench b(kind);
    // The name ends at the zero byte: the call has to reach SUB\DEEP although the string goes on
    // with JUNK.
    std::string path = "SUB\\DEEP";
    path += '\0';
    path += "JUNK";
    EXPECT_EQ(b.console->change_or_get_directory(path, 0, 0), 0);
    std::string current, by_letter, other;
    EXPECT_EQ(b.console->change_or_get_directory(current, 0, 1), 0);
    // 3 is C: and 4 is D: here. D: is still in its root, which reads as an empty string.
    EXPECT_EQ(b.console->change_or_get_directory(by_letter, 3, 1), 0);
    EXPECT_EQ(b.console->change_or_get_directory(other, 4, 1), 0);
    EXPECT_EQ(current, "SUB\\DEEP");
    EXPECT_EQ(by_letter, "SUB\\DEEP");
    EXPECT_EQ(other, "");
    std::string missing = "NOWHERE";
    // DOS error 3 is "path not found" and 15 below is "invalid drive"; a failed read leaves the
    // caller's string as it was.
    EXPECT_EQ(b.console->change_or_get_directory(missing, 0, 0), 3);
    std::string unmapped = "kept";
    EXPECT_EQ(b.console->change_or_get_directory(unmapped, 26, 1), 15);
    EXPECT_EQ(unmapped, "kept");
  }
}

TEST(ConsoleDisks, SearchFindsEachEntryThenReportsNoMoreFiles) {
  for (machine::MachineKind kind : kinds) {
    DiskBench b(kind);
    machine::SearchRecord record{};
    std::string pattern = "*.TXT";
    pattern += '\0';
    ASSERT_EQ(b.console->find_first(pattern, 0x14, record), 0);
    std::string names = reinterpret_cast<const char*>(&record[30]);
    // The next name lands in the same bytes of the record, so the first one has to be copied out
    // before this call.
    ASSERT_EQ(b.console->find_next(record), 0);
    names += std::string(" ") + reinterpret_cast<const char*>(&record[30]);
    EXPECT_EQ(b.console->find_next(record), 18);
    // Either order passes, as the host does not promise one for its directory entries.
    EXPECT_TRUE(names == "ONE.TXT TWO.TXT" || names == "TWO.TXT ONE.TXT") << names;
    EXPECT_NE(b.console->find_first("*.NON", 0x14, record), 0);
  }
}

}  // namespace
}  // namespace console_tests
