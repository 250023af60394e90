/*
 * Checks the file name functions of core on a fake console with drives and directories.
 * split_file_name does more than return the bare name: on success it also moves the console and
 * the buffer to the drive and directory named, and on failure it sets op_result to 1 and leaves
 * both where they were. The other tests cover backup names and the preparation of a directory
 * search record.
 */
#include "core/paths.hpp"

#include <gtest/gtest.h>

#include "console/pc/pc_build_values.hpp"
#include "tests/support/fake_console.hpp"

namespace {

using testing_support::FakeEditor;

// Drives are numbered from 0 = A.
constexpr int drive_b = 1, drive_c = 2;

// All members after name describe the state once the call has returned.
struct SplitCase {
  const char* name;
  const char* bare;
  int op_result;
  int logged_disk;
  const char* path;
  int drive_after;
  const char* directory_after;  // current directory of drive_after
};

// Every case starts on C: in \WORK with the buffer there too. Unusable names change nothing.
constexpr SplitCase split_cases[] = {
    {"B:\\SRC\\MAIN.C", "MAIN.C", 0, drive_b, "\\SRC", drive_b, "\\SRC"},
    {"\\MAIN.C", "MAIN.C", 0, drive_c, "\\", drive_c, "\\"},
    {"\\SRC\\MAIN.C", "MAIN.C", 0, drive_c, "\\SRC", drive_c, "\\SRC"},
    {"MAIN.C", "MAIN.C", 0, drive_c, "\\WORK", drive_c, "\\WORK"},
    {"b:MAIN.C", "MAIN.C", 0, drive_b, "\\", drive_b, "\\"},
    {"SRC\\MAIN.C", "", 1, drive_c, "\\WORK", drive_c, "\\WORK"},
    {"\\SRC\\\\MAIN.C", "", 1, drive_c, "\\WORK", drive_c, "\\WORK"},
    {"\\SRC\\", "", 1, drive_c, "\\WORK", drive_c, "\\WORK"},
    {"\\NOSUCH\\MAIN.C", "", 1, drive_c, "\\WORK", drive_c, "\\WORK"},
    {"1:MAIN.C", "", 1, drive_c, "\\WORK", drive_c, "\\WORK"},
    {"B:", "", 1, drive_c, "\\WORK", drive_c, "\\WORK"},
    {"MAIN:C", "", 1, drive_c, "\\WORK", drive_c, "\\WORK"},
    {"B:X:Y", "", 1, drive_c, "\\WORK", drive_c, "\\WORK"},
    {"B:SRC\\MAIN.C", "", 1, drive_c, "\\WORK", drive_c, "\\WORK"},
    {"Q:\\MAIN.C", "", 1, drive_c, "\\WORK", drive_c, "\\WORK"},  // no drive Q:
};

TEST(SplitFileName, AnalysesDriveDirectoryAndName) {
  for (const SplitCase& c : split_cases) {
    FakeEditor f(console::pc::build_values());
    f.console.add_drive(drive_b);
    f.console.add_directory(drive_b, "\\SRC");
    f.console.add_directory(drive_c, "\\SRC");
    f.console.add_directory(drive_c, "\\WORK");
    core::change_directory(f.editor, "\\WORK");
    // The buffer is set to the same place as the console, because a refused name must leave both
    // there and an accepted one must move both.
    f.editor.buffer().logged_disk = drive_c;
    f.editor.buffer().path = "\\WORK";

    // A directory has to be given from the root: "\SRC\MAIN.C" is accepted, "SRC\MAIN.C" is not. A
    // drive without a directory takes that drive's current one, which for B: is the root.
    EXPECT_EQ(core::split_file_name(f.editor, c.name), c.bare) << c.name;
    EXPECT_EQ(f.editor.outcome.op_result, c.op_result) << c.name;
    EXPECT_EQ(f.editor.buffer().logged_disk, c.logged_disk) << c.name;
    EXPECT_EQ(f.editor.buffer().path, c.path) << c.name;
    EXPECT_EQ(f.console.drive(), c.drive_after) << c.name;
    EXPECT_EQ(f.console.directory(c.drive_after), c.directory_after) << c.name;
  }
}

TEST(BackupNameOf, CutsAtTheFirstDot) {
  EXPECT_EQ(core::backup_name_of("README.TXT"), "README.BAK");
  EXPECT_EQ(core::backup_name_of("NOTES"), "NOTES.BAK");
  EXPECT_EQ(core::backup_name_of("A.B.C"), "A.BAK");
}

TEST(DirectorySearch, BlanksTheEntryBytesBeforeSearching) {
  FakeEditor f(console::pc::build_values());
  // 55h differs from a space, so bytes that were blanked can be told from bytes left alone.
  f.editor.menu.search_record.fill(0x55);
  EXPECT_EQ(core::start_directory_search(f.editor, "*.*"), 18);
  // Nothing matches, so the record shows only the preparation: bytes 0 to 21 are kept and 22 to 42
  // become spaces.
  for (int i = 0; i < 22; ++i) EXPECT_EQ(f.editor.menu.search_record[i], 0x55) << i;
  for (int i = 22; i < 43; ++i) EXPECT_EQ(f.editor.menu.search_record[i], ' ') << i;
}

}  // namespace
