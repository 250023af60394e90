/*
 * Runs screen::show_directory against a console that invents a given number of file names and
 * records the screen at each wait for a key. The listing pulls names through find_first and
 * find_next, and each get_key stores a snapshot and answers at once. The tests then compare the
 * snapshots, one per page, around the page limit of 90 names and for an empty directory.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/pc/pc_build_values.hpp"
#include "screen/screen.hpp"
#include "tests/screen/screen_fixture.hpp"

namespace {

using namespace screen_testing;

// A directory of `count` names N0.TXT, N1.TXT, ...; every wait for a key takes a snapshot
// of the screen as it stands then.
class DirectoryConsole : public CursorConsole {
 public:
  // A copy is needed because the next page is drawn over the same cells.
  struct Snapshot {
    std::vector<std::string> rows;  // rows 0..24
    std::uint8_t notice_attribute;  // of (23, 28)
  };

  explicit DirectoryConsole(int count) : count_(count) {}

  std::int16_t find_first(const std::string& pattern, std::uint16_t mask,
                          machine::SearchRecord& record) override {
    pattern_ = pattern;
    mask_ = mask;
    // A new search starts again at N0.TXT, and the first name comes from the same code as the
    // later ones.
    next_ = 0;
    return find_next(record);
  }
  std::int16_t find_next(machine::SearchRecord& record) override {
    // DOS error codes: 2 for no file at all, 18 for no more files. next_ is still 0 here only if
    // count_ is 0.
    if (next_ >= count_) return next_ == 0 ? 2 : 18;
    const std::string number = std::to_string(next_++);
    const std::string name = "N" + number + ".TXT";
    // The name goes to offset 30 of the search record. Bytes after the NUL stay as the caller left
    // them, which is why name_cells expects blanks there.
    std::copy(name.begin(), name.end(), record.begin() + 30);
    record[30 + name.size()] = 0;
    return 0;
  }
  std::uint16_t get_key() override {
    Snapshot shot;
    for (int row = 0; row < 25; ++row) shot.rows.push_back(row_text(row, 0, 80));
    shot.notice_attribute = cells[23 * 80 + 28].attr;
    snapshots.push_back(shot);
    return 0x1C0D;
  }

  std::vector<Snapshot> snapshots;
  std::string pattern_;
  std::uint16_t mask_ = 0;

 private:
  int count_;
  int next_ = 0;
};

// Members are built in the order declared, so machine and console must stay ahead of editor, whose
// constructor receives them.
struct DirectoryEditor {
  explicit DirectoryEditor(int count) : console(count), editor(machine, console, console::pc::build_values()) {}
  machine::Machine machine;
  DirectoryConsole console;
  core::Editor editor;
};

// The 13 cells of a name field as the search record leaves them: name, NUL, blanks.
std::string name_cells(int n) {
  const std::string number = std::to_string(n);
  std::string name = "N" + number + ".TXT";
  name += '\0';
  name.resize(13, ' ');
  return name;
}

TEST(Directory, ListsNinetyNamesAPage) {
  // One name more than a page holds. Five names of 15 columns each fill rows 4 to 21, so name 89
  // stands on row 4 + 89 / 5 = 21 at column 2 + 4 * 15 = 62.
  DirectoryEditor d(91);
  screen::show_directory(d.editor, "C:\\*.*");
  EXPECT_EQ(d.console.pattern_, "C:\\*.*");
  EXPECT_EQ(d.console.mask_, 0x14);
  ASSERT_EQ(d.console.snapshots.size(), 2u);
  const auto& full = d.console.snapshots[0];
  EXPECT_EQ(full.rows[1], '\xC9' + std::string(78, '\xCD') + '\xBB');
  EXPECT_EQ(full.rows[2].substr(0, 10), "\xBA C:\\*.*  ");
  EXPECT_EQ(full.rows[4].substr(2, 15), name_cells(0) + "  ");
  EXPECT_EQ(full.rows[4].substr(62, 13), name_cells(4));
  EXPECT_EQ(full.rows[5].substr(2, 13), name_cells(5));
  EXPECT_EQ(full.rows[21].substr(62, 13), name_cells(89));
  EXPECT_EQ(full.rows[23].substr(28, 23), "Press a key to continue");
  EXPECT_EQ(full.notice_attribute, 0x04);
  const auto& last = d.console.snapshots[1];
  EXPECT_EQ(last.rows[4].substr(0, 17), '\xBA' + std::string(" ") + name_cells(90) + "  ");
  // N1.TXT stood here on the first page, so this shows that the old names are cleared.
  EXPECT_EQ(last.rows[4].substr(17, 13), std::string(13, ' '));
  EXPECT_EQ(last.rows[23].substr(28, 23), "Press a key to continue");
  EXPECT_EQ(last.notice_attribute, 0x02);
  EXPECT_EQ(d.console.cursor, (std::pair<std::uint8_t, std::uint8_t>{0x10, 0}));
  EXPECT_EQ(d.console.cells[4 * 80 + 2].attr, 0x07);
  EXPECT_EQ(d.console.cells[1 * 80 + 0].attr, 0x02);
}

TEST(Directory, ExactlyNinetyNamesEndOnAnEmptyFrame) {
  // The full page waits for its key before the search has reported its end, so a second, empty
  // page follows.
  DirectoryEditor d(90);
  screen::show_directory(d.editor, "*.*");
  ASSERT_EQ(d.console.snapshots.size(), 2u);
  EXPECT_EQ(d.console.snapshots[0].notice_attribute, 0x04);
  const auto& last = d.console.snapshots[1];
  EXPECT_EQ(last.rows[4], '\xBA' + std::string(78, ' ') + '\xBA');
  EXPECT_EQ(last.rows[21], '\xBA' + std::string(78, ' ') + '\xBA');
  EXPECT_EQ(last.notice_attribute, 0x02);
}

TEST(Directory, NothingFoundSaysSo) {
  DirectoryEditor d(0);
  screen::show_directory(d.editor, "\\SRC\\*.C");
  ASSERT_EQ(d.console.snapshots.size(), 1u);
  const auto& shot = d.console.snapshots[0];
  EXPECT_EQ(shot.rows[2].substr(0, 20), "\xBA FILE NOT FOUND    ");
  EXPECT_EQ(d.console.cells[2 * 80 + 2].attr, 0x04);
  EXPECT_EQ(shot.rows[4], '\xBA' + std::string(78, ' ') + '\xBA');
  EXPECT_EQ(shot.rows[23].substr(28, 23), "Press a key to continue");
  EXPECT_EQ(shot.notice_attribute, 0x02);
}

}  // namespace
