// Recovery files found again: named once at exit when the file they belong to is opened
// (primary buffer or F B), and listed newest first with the file of each.
#include "app/common/recovery_list.hpp"

#include <sys/stat.h>
#include <utime.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "app/common/recovery.hpp"
#include "app/common/safekeeping.hpp"
#include "tests/support/headless_editor.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::HeadlessEditor;

// A recovery file of `host_path` in `place` (numbered `n` when above 0), made at `time`.
fs::path make_recovery(const fs::path& place, const std::string& host_path, int n, std::time_t time) {
  fs::create_directories(place);
  const fs::path path = place / (app::recovery_file_name(host_path) + (n > 0 ? "." + std::to_string(n) : ""));
  std::ofstream(path) << "text\n";
  const utimbuf times{time, time};
  ::utime(path.c_str(), &times);
  return path;
}

TEST(RecoveryList, NamesTheFileEachBelongsToNewestFirst) {
  const fs::path place = fs::temp_directory_path() / ("merivex-list-" + std::to_string(::getpid()));
  const fs::path other = place / "second";
  const std::string deep = "/" + std::string(300, 'd') + "/name.txt";
  const fs::path a = make_recovery(place, "/src/a.c", 0, 1000);
  const fs::path a1 = make_recovery(place, "/src/a.c", 1, 3000);
  const fs::path man = make_recovery(place, "/doc/ls.1", 0, 2000);  // ".1" of its own name
  const fs::path hashed = make_recovery(other, deep, 0, 4000);
  std::ofstream(place / ".tmp-being-written") << "x";
  const std::vector<app::RecoveryFile> found = app::list_recovery_files({place, other, place / "missing"});
  ASSERT_EQ(found.size(), 4u);
  EXPECT_EQ(found[0].path, hashed);
  EXPECT_TRUE(found[0].belongs_to.starts_with("...ddd")) << found[0].belongs_to;
  EXPECT_TRUE(deep.ends_with(found[0].belongs_to.substr(3))) << found[0].belongs_to;
  EXPECT_EQ(found[1].path, a1);
  EXPECT_EQ(found[1].belongs_to, "/src/a.c");
  EXPECT_EQ(found[2].path, man);
  EXPECT_EQ(found[2].belongs_to, "/doc/ls.1");
  EXPECT_EQ(found[3].path, a);
  EXPECT_EQ(found[3].belongs_to, "/src/a.c");
  const std::vector<app::RecoveryFile> of_a = app::recovery_files_of("/src/a.c", {place, other});
  ASSERT_EQ(of_a.size(), 2u);
  EXPECT_EQ(of_a[0].path, a1);
  EXPECT_NE(app::recovery_listing({place}).find("\t/src/a.c\t" + a1.string()), std::string::npos);
  EXPECT_EQ(app::recovery_listing({place / "missing"}), "no recovery files in " + (place / "missing").string());
  fs::remove_all(place);
}

// Only the names the writer gives belong to a file: NAME and NAME.1 .. NAME.99.
TEST(RecoveryList, AFileOwnsOnlyTheNumbersTheWriterGives) {
  const fs::path place = fs::temp_directory_path() / ("merivex-numbers-" + std::to_string(::getpid()));
  const fs::path a99 = make_recovery(place, "/src/a.c", 99, 1000);
  const std::string name = app::recovery_file_name("/src/a.c");
  for (const char* other : {".100", ".0", ".01", ".1x", ".", "c", ".-1"}) std::ofstream(place / (name + other)) << "x";
  const std::vector<app::RecoveryFile> found = app::recovery_files_of("/src/a.c", {place});
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].path, a99);
  fs::remove_all(place);
}

// Opened as the primary buffer, again as the alternate one after K: named once, with the
// newest recovery file and the command that compares it.
TEST(RecoveryList, AFileWithARecoveryFileIsNamedOnceWhenOpened) {
  for (bool alternate : {false, true}) {
    HeadlessEditor ed(testing_support::edit_options(alternate ? "MAIN.C" : "NOTES.TXT"));
    ed.write_file("main.c", "M\r\n");
    ed.write_file("notes.txt", "N\r\n");
    const std::string notes = (ed.drive_root() / "notes.txt").string();
    app::Safekeeping keeping;
    keeping.places = {ed.drive_root() / "state", ed.drive_root() / "home"};
    keeping.program_name = "merivex-pc";
    make_recovery(keeping.places[0], notes, 0, 1000);
    const fs::path newest = make_recovery(keeping.places[1], notes, 0, 2000);
    app::watch_buffers(ed.editor(), keeping);
    ed.start();
    if (alternate) ed.keys("FB<Enter>NOTES.TXT<Enter>FK<Enter>N<Enter>FB<Enter>NOTES.TXT<Enter>");
    ASSERT_EQ(ed.editor().buffers[alternate ? 1 : 0].file_name, "NOTES.TXT");
    EXPECT_TRUE(keeping.lines.empty()) << "looked for at the end, not while the file opens";
    app::name_earlier_recoveries(ed.editor(), keeping);
    EXPECT_EQ(keeping.lines,
              std::vector<std::string>{"merivex-pc: " + notes + " has a recovery file from an earlier run, " +
                                       newest.string() + "; compare them with: diff " + notes + " " +
                                       newest.string() + " (1 older: merivex-pc --recovered)"});
    EXPECT_EQ(app::final_status(0, keeping), 0);
  }
}

// Stopped with the opened file changed: the earlier recovery file is named, not the one this
// stop writes, which its own line names.
TEST(RecoveryList, AStopNamesTheEarlierRecoveryFileBeforeWritingItsOwn) {
  HeadlessEditor ed(testing_support::edit_options("NOTES.TXT"));
  ed.write_file("notes.txt", "N\r\n");
  const std::string notes = (ed.drive_root() / "notes.txt").string();
  app::Safekeeping keeping;
  keeping.places = {ed.drive_root() / "state"};
  keeping.program_name = "merivex-pc";
  const fs::path earlier = make_recovery(keeping.places[0], notes, 0, 1000);
  app::watch_buffers(ed.editor(), keeping);
  ed.keys("iX<Esc>");
  app::stop_with_recovery(ed.editor(), keeping, SIGTERM);
  ASSERT_EQ(keeping.lines.size(), 3u) << testing::PrintToString(keeping.lines);
  EXPECT_NE(keeping.lines[0].find("from an earlier run, " + earlier.string() + ";"), std::string::npos) << keeping.lines[0];
  EXPECT_EQ(keeping.lines[1], "merivex-pc: stopped by SIGTERM");
  EXPECT_NE(keeping.lines[2].find("its text is in " + earlier.string() + ".1"), std::string::npos) << keeping.lines[2];
}

// A recovery file written in this run is named by its own line, not again when its file is
// opened once more.
TEST(RecoveryList, ARecoveryFileOfThisRunIsNotNamedAgain) {
  HeadlessEditor ed(testing_support::edit_options("MAIN.C"));
  ed.write_file("main.c", "M\r\n");
  fs::create_directory(ed.drive_root() / "proj");
  app::Safekeeping keeping;
  keeping.places = {ed.drive_root() / "state"};
  app::watch_buffers(ed.editor(), keeping);
  ed.keys("FB<Enter>PROJ<Enter><Esc>iX<Esc>FK<Enter>FB<Enter>PROJ<Enter><Esc>");
  ASSERT_EQ(ed.editor().buffers[1].file_name, "PROJ");
  ASSERT_EQ(keeping.lines.size(), 1u) << testing::PrintToString(keeping.lines);
  EXPECT_NE(keeping.lines[0].find("was not saved"), std::string::npos);
}

}  // namespace
