/*
 * Types into a headless editor, has app::save_changed_buffers() write the unsaved text to recovery
 * files, and compares those files byte for byte with what a save would have written. Most editor
 * tests start from editor_on() and pass the folders to try explicitly, so the recovery files land
 * under the editor's own drive root. The expected file is found either through
 * recovery_file_name() on the full host path or through the paths in the returned report. Other
 * tests check the naming of files and folders as plain functions, without an editor.
 */
#include "app/common/recovery.hpp"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/headless_editor.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::EditorOptions;
using testing_support::HeadlessEditor;

// Pads with 1A bytes to a multiple of 128, the form the DOS format writes: the 12 bytes of "NEW
// M1", "M2" and their line ends get 116 more. The outer % 128 leaves a text that already fits, or
// an empty one, as it is instead of adding a whole block.
std::string filled(std::string text) {
  text.append((128 - text.size() % 128) % 128, '\x1A');
  return text;
}

// Binary mode keeps CR LF and 1A bytes as they are on disk. A file that cannot be opened reads as
// "", so a missing recovery file shows up as a failed comparison.
std::string read_host_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The mask drops the file type bits and keeps the nine permission bits. The structure starts
// zeroed, so a missing path gives 0 and fails against 0600 or 0700.
unsigned permissions_of(const fs::path& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 0777;
}

// Opens `name` with the DOS line-end choice. The files have to exist before start(), which reads
// the named one into the primary buffer; main.c and other.c get default texts, and non-empty
// `bytes` replace or add the contents of `name`.
std::unique_ptr<HeadlessEditor> editor_on(const std::string& name, const std::string& bytes) {
  EditorOptions options = testing_support::dos_format();
  options.command_tail = name;
  auto ed = std::make_unique<HeadlessEditor>(options);
  ed->write_file("main.c", "M1\r\nM2\r\n");
  ed->write_file("other.c", "O1\r\nO2\r\n");
  if (!bytes.empty()) ed->write_file(name, bytes);
  ed->start();
  return ed;
}

fs::path state_directory(HeadlessEditor& ed) { return ed.drive_root() / "state" / "merivex"; }

// `host_name` is the name as written on the host, in lower case, although the editor was given
// MAIN.C: recovery names are built from the host path. Finds only the first, unnumbered recovery
// file.
std::string recovered(HeadlessEditor& ed, const std::string& host_name) {
  return read_host_file(state_directory(ed) /
                        app::recovery_file_name((ed.drive_root() / host_name).string()));
}

// "/" becomes %2F and "%" becomes %25. Without the second rule "/a%2Fb" and "/a/b" would share one
// name.
TEST(Recovery, FileNamesAreDistinctAndShortEnough) {
  EXPECT_EQ(app::recovery_file_name("/home/u/a.c"), "%2Fhome%2Fu%2Fa.c");
  EXPECT_EQ(app::recovery_file_name("/a%2Fb"), "%2Fa%252Fb");
  EXPECT_NE(app::recovery_file_name("/a%/b"), app::recovery_file_name("/a/%b"));
  const std::string deep = "/" + std::string(300, 'd') + "/name.txt";
  const std::string name = app::recovery_file_name(deep);
  // The path has 310 characters, so its name must be shortened, and the end is what stays
  // readable.
  EXPECT_LE(name.size(), 200u);
  EXPECT_TRUE(name.ends_with("name.txt"));
  // The two paths differ only at the front, which shortening cuts off, so the name must still
  // depend on the whole path.
  EXPECT_NE(name, app::recovery_file_name("/x" + deep));
}

TEST(Recovery, DirectoryFollowsTheStateHome) {
  EXPECT_EQ(app::recovery_directory("/st", "/home/u"), fs::path("/st/merivex"));
  EXPECT_EQ(app::recovery_directory("", "/home/u"), fs::path("/home/u/.local/state/merivex"));
  // A relative state home counts as unset, and the home folder is used instead.
  EXPECT_EQ(app::recovery_directory("relative", "/home/u"), fs::path("/home/u/.local/state/merivex"));
  EXPECT_EQ(app::recovery_directory("", ""), fs::path());
}

// Both buffers changed, each saved from its own line map (current and saved), the files
// themselves untouched, the recovery files private.
TEST(Recovery, SavesBothChangedBuffersAndLeavesTheirFiles) {
  for (bool alternate_current : {true, false}) {
    auto ed = editor_on("MAIN.C", "");
    ed->keys("iNEW <Esc>");
    ed->keys("FB<Enter>OTHER.C<Enter>");
    ed->keys("<Down>iALT <Esc>");
    // Goes back to the primary buffer, so that the second round saves with the roles of current
    // and saved line map exchanged.
    if (!alternate_current) ed->keys("FB<Enter>");
    const app::RecoveryReport report = app::save_changed_buffers(ed->editor(), {state_directory(*ed)});
    EXPECT_EQ(report.saved.size(), 2u);
    EXPECT_TRUE(report.failures.empty());
    EXPECT_EQ(recovered(*ed, "main.c"), filled("NEW M1\r\nM2\r\n"));
    EXPECT_EQ(recovered(*ed, "other.c"), filled("O1\r\nALT O2\r\n"));
    EXPECT_EQ(ed->read_file("main.c"), "M1\r\nM2\r\n");
    EXPECT_EQ(ed->read_file("other.c"), "O1\r\nO2\r\n");
    EXPECT_EQ(permissions_of(state_directory(*ed)), 0700u);
    for (const std::string& path : report.saved) EXPECT_EQ(permissions_of(path), 0600u);
  }
}

// While the alternate buffer's name is asked for, the alternate buffer is current but the
// line map is still the primary buffer's.
TEST(Recovery, SavesThePrimaryBufferWhileTheAlternateOneIsOpening) {
  auto ed = editor_on("MAIN.C", "");
  // The keys stop in the middle of the name, without an Enter, which leaves the editor between the
  // two buffers.
  ed->keys("iNEW <Esc>FB<Enter>OTH");
  ASSERT_EQ(ed->editor().current_buffer, 1);
  const app::RecoveryReport report = app::save_changed_buffers(ed->editor(), {state_directory(*ed)});
  EXPECT_TRUE(report.failures.empty()) << testing::PrintToString(report.failures);
  EXPECT_EQ(recovered(*ed, "main.c"), filled("NEW M1\r\nM2\r\n"));
}

// The changed flag: clear after reading, set by typing, deleting lines or inserting them,
// clear again after the buffer is written.
TEST(Recovery, OnlyChangedBuffersAreSaved) {
  struct Case {
    const char* keys;
    bool changed;
  };
  constexpr Case cases[] = {
      {"", false},               // just read
      {"<Down><Right>", false},  // motion only
      {"iX<Esc>", true},         // typing
      {"K", true},               // kill a line
      {"O<Esc>", true},          // open a line
      {"iX<Esc>QS<Enter>", false},  // written by the save of quit
  };
  for (const Case& c : cases) {
    // A new editor for each case, since a changed flag left by one case would spoil the next.
    auto ed = editor_on("MAIN.C", "");
    if (*c.keys != '\0') ed->keys(c.keys);
    EXPECT_EQ(ed->editor().buffers[0].changed, c.changed) << c.keys;
    const app::RecoveryReport report = app::save_changed_buffers(ed->editor(), {state_directory(*ed)});
    EXPECT_EQ(report.saved.size(), c.changed ? 1u : 0u) << c.keys;
  }
}

// A recovery file holds what a save of the buffer would write.
TEST(Recovery, WritesTheLineEndsASaveWouldWrite) {
  auto ed = editor_on("MAIN.C", "");
  // Set after the file was read with CR LF, so the expected LF ends without 1A padding show that
  // the choice is applied at writing time.
  ed->editor().startup.line_ends = core::LineEnds::lf;
  ed->keys("iNEW <Esc>");
  app::save_changed_buffers(ed->editor(), {state_directory(*ed)});
  EXPECT_EQ(recovered(*ed, "main.c"), "NEW M1\nM2\n");
}

// Under keep each recovery file follows the file its buffer was read from: its line ends,
// end mark, characters and byte-order mark.
TEST(Recovery, KeepFollowsTheFileRead) {
  struct Case {
    const char* name;
    core::LineEnds choice;
    std::string file;
    std::string recovered;
  };
  const std::string bom = "\xEF\xBB\xBF";
  // The literals with \x9F are split before "e" because e is a hex digit and would be taken into
  // the escape. In the last row 81 alone is not valid UTF-8, and the same byte has to come back.
  const Case cases[] = {
      {"lf", core::LineEnds::keep, "M1\nM2\n", "NEW M1\nM2\n"},
      {"crlf", core::LineEnds::keep, "M1\r\nM2\r\n", "NEW M1\r\nM2\r\n"},
      {"dos", core::LineEnds::keep, filled("M1\r\nM2\r\n"), filled("NEW M1\r\nM2\r\n")},
      {"dos_chosen", core::LineEnds::dos, "M1\nM2\n", filled("NEW M1\r\nM2\r\n")},
      {"utf8", core::LineEnds::keep, "Gr\xC3\xBC\xC3\x9F" "e\n", "NEW Gr\xC3\xBC\xC3\x9F" "e\n"},
      {"utf8_bytes", core::LineEnds::keep, bom + "\xE2\x82\xAC\n", bom + "NEW \xE2\x82\xAC\n"},
      {"cp437", core::LineEnds::keep, "\x81\r\n", "NEW \x81\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorOptions options;
    options.command_tail = "MAIN.C";
    options.line_ends = c.choice;
    HeadlessEditor ed(options);
    ed.write_file("main.c", c.file);
    ed.keys("iNEW <Esc>");
    const app::RecoveryReport report = app::save_changed_buffers(ed.editor(), {state_directory(ed)});
    ASSERT_EQ(report.saved.size(), 1u);
    EXPECT_EQ(read_host_file(report.saved[0]), c.recovered);
  }
}

// An earlier recovery file is kept: the next one takes the next free name.
TEST(Recovery, NeverReplacesAnEarlierRecoveryFile) {
  auto ed = editor_on("MAIN.C", "");
  ed->keys("iA<Esc>");
  const auto first = app::save_changed_buffers(ed->editor(), {state_directory(*ed)});
  // Writing a recovery file does not clear the changed flag, so the second call saves again. B
  // lands after A, where the cursor stayed, which gives ABM1.
  ed->keys("iB<Esc>");
  const auto second = app::save_changed_buffers(ed->editor(), {state_directory(*ed)});
  ASSERT_EQ(first.saved.size(), 1u);
  ASSERT_EQ(second.saved.size(), 1u);
  EXPECT_EQ(second.saved[0], first.saved[0] + ".1");
  // Read only after the second save, to show that it left the first file alone.
  EXPECT_EQ(read_host_file(first.saved[0]), filled("AM1\r\nM2\r\n"));
  EXPECT_EQ(read_host_file(second.saved[0]), filled("ABM1\r\nM2\r\n"));
  // When text was saved, the message is the reason alone; the file is named in `lines`.
  EXPECT_EQ(app::recovery_message("stopped by SIGHUP", second), "stopped by SIGHUP");
  EXPECT_EQ(second.lines, std::vector<std::string>{(ed->drive_root() / "main.c").string() +
                                                   " was not saved; its text is in " + second.saved[0]});
}

TEST(Recovery, PlacesAreTheStateHomeTheHomeFolderAndTheTemporaryFolder) {
  const std::string user = "merivex-" + std::to_string(::geteuid());
  EXPECT_EQ(app::recovery_places("/st", "/home/u", "/var/tmp"),
            (std::vector<fs::path>{"/st/merivex", "/home/u/merivex-recovery", "/var/tmp/" + user}));
  // With no state home and no home folder those two places drop out, and a relative temporary
  // folder gives way to /tmp. The user id in the name keeps users apart in that shared folder.
  EXPECT_EQ(app::recovery_places("", "", "relative"), std::vector<fs::path>{"/tmp/" + user});
}

// The recovery folder replaced by a file (or a folder this user does not own): the text goes
// to the next place, named in the line; only when every place fails is it lost, and the line
// says so.
TEST(Recovery, TakesTheNextPlaceWhenOneFails) {
  auto ed = editor_on("MAIN.C", "");
  ed->keys("iA<Esc>");
  const fs::path root = ed->drive_root();
  // Plain files under the names of the first two places make them unusable as folders, so of the
  // three only the temporary one is left.
  ed->write_file("state/merivex", "a file where the folder should be");
  ed->write_file("home/merivex-recovery", "another one");
  const std::vector<fs::path> places = app::recovery_places((root / "state").string(), (root / "home").string(),
                                                            (root / "tmp").string());
  const fs::path temporary = root / "tmp" / ("merivex-" + std::to_string(::geteuid()));
  const std::string main_c = (root / "main.c").string();
  struct Case {
    std::vector<fs::path> places;
    fs::path saved_in;  // empty: lost
  };
  const Case cases[] = {
      {{places[0], root / "second"}, root / "second"},
      {places, temporary},
      {{places[0], places[1]}, {}},
  };
  // One editor serves all the cases: its buffer stays changed after each recovery, so every round
  // has the same text to save.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved_in);
    const app::RecoveryReport report = app::save_changed_buffers(ed->editor(), c.places);
    ASSERT_EQ(report.lines.size(), 1u);
    const std::string& line = report.lines[0];
    if (c.saved_in.empty()) {
      EXPECT_TRUE(report.saved.empty());
      EXPECT_EQ(report.failures.size(), 1u);
      EXPECT_TRUE(line.starts_with(main_c + " was not saved and its text is LOST")) << line;
      EXPECT_NE(line.find(places[1].string() + ": not a directory"), std::string::npos) << line;
      // Nothing was saved in this case, so the checks below, which read saved[0], must not run.
      continue;
    }
    ASSERT_EQ(report.saved.size(), 1u);
    EXPECT_EQ(fs::path(report.saved[0]).parent_path(), c.saved_in);
    EXPECT_EQ(read_host_file(report.saved[0]), filled("AM1\r\nM2\r\n"));
    EXPECT_EQ(permissions_of(c.saved_in), 0700u);
    EXPECT_EQ(line, main_c + " was not saved; its text is in " + report.saved[0]);
  }
  // An empty report means that no buffer had changes, and only then does the message say so.
  EXPECT_EQ(app::recovery_message("the terminal closed", {}), "the terminal closed; no unsaved changes");
}

}  // namespace
