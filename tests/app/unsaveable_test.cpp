// A changed buffer that cannot be saved (its file could not be opened, or was not read whole)
// is kept in a recovery file on every way out that leaves it unsaved: Quit with S, K of the
// alternate buffer, a hang-up. Quit with A is a deliberate abandon and keeps nothing. The
// file itself is never touched.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/common/recovery.hpp"
#include "app/common/recovery_list.hpp"
#include "app/common/safekeeping.hpp"
#include "tests/support/headless_editor.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::EditorOptions;
using testing_support::HeadlessEditor;

std::string read_host_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// What the named host file is: its bytes, or its kind when it is no regular file.
std::string state_of(const fs::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return "missing";
  if (S_ISDIR(st.st_mode)) return "directory";
  if (S_ISFIFO(st.st_mode)) return "fifo";
  return read_host_file(path) + " mode " + std::to_string(st.st_mode & 0777);
}

std::string many_lines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "int line_" + std::to_string(i) + " = 0;  /* a typical line */\r\n";
  return text;
}

// Columns: the name given, how the host file is made, why it cannot be saved, the memory, the
// keys of the edit after the report was dismissed (it types "TYPED").
struct Subject {
  const char* name;
  void (*make)(const fs::path& file);
  const char* why;
  std::uint32_t memory_kb;
  const char* edit = "iTYPED<Esc>";
};

const Subject subjects[] = {
    {"PROJ", [](const fs::path& f) { fs::create_directory(f); }, "it could not be opened as a file", 640},
    {"PIPE.C", [](const fs::path& f) { ::mkfifo(f.c_str(), 0600); }, "it could not be opened as a file", 640},
    {"SECRET.C",
     [](const fs::path& f) {
       std::ofstream(f, std::ios::binary) << "hidden\r\n";
       fs::permissions(f, fs::perms::none);
     },
     "it could not be opened as a file", 640},
    // The line store full (and, for LONG.C, the line limit reached): killing lines makes room
    // to type.
    {"BIG.C", [](const fs::path& f) { std::ofstream(f, std::ios::binary) << many_lines(6000); },
     "it was not read whole", 192, "KKKKKKKKKKiTYPED<Esc>"},
    {"LONG.C", [](const fs::path& f) { std::ofstream(f, std::ios::binary) << many_lines(10000); },
     "it was not read whole", 704, "KKKKKKKKKKiTYPED<Esc>"},
    {"EOF.C", [](const fs::path& f) { std::ofstream(f, std::ios::binary) << "A\r\nB\r\n\x1A" "C\r\n"; },
     "it was not read whole", 640},
};

// Columns: the keys after the subject was opened and edited, whether the subject is the alternate buffer, whether a hang-up ends
// the program, whether a recovery file is expected, the exit status.
struct Way {
  const char* keys;
  bool alternate;
  bool hang_up;
  bool recovered;
  int status;
};

const Way ways[] = {
    {"QS<Enter>", false, false, true, app::status_recovered},
    {"QA<Enter>", false, false, false, 0},
    {"QS<Enter>N<Enter>", true, false, true, app::status_recovered},  // the primary one offered
    {"FK<Enter>", true, false, true, app::status_recovered},
    {"", false, true, true, 128 + SIGHUP},
    {"", true, true, true, 128 + SIGHUP},
};

TEST(Unsaveable, ChangedTextIsKeptOnEveryWayOutThatLeavesItUnsaved) {
  for (const Subject& s : subjects) {
    if (std::string(s.name) == "SECRET.C" && ::geteuid() == 0) continue;  // root reads it all the same
    for (const Way& w : ways) {
      SCOPED_TRACE(std::string(s.name) + " " + w.keys + (w.alternate ? " alternate" : "") +
                   (w.hang_up ? " hang-up" : ""));
      EditorOptions options;
      options.memory_kb = s.memory_kb;
      options.command_tail = w.alternate ? "MAIN.C" : s.name;
      HeadlessEditor ed(options);
      ed.write_file("main.c", "M1\r\n");
      const fs::path file = ed.drive_root() / fs::path(s.name).string();
      std::string lower = file.filename().string();
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      const fs::path host_file = file.parent_path() / lower;
      s.make(host_file);
      const std::string before = state_of(host_file);
      app::Safekeeping keeping;
      keeping.places = {ed.drive_root() / "state"};
      keeping.program_name = "merivex-pc";
      app::watch_buffers(ed.editor(), keeping);
      ed.start();
      if (w.alternate) ed.keys(std::string("FB<Enter>") + s.name + "<Enter>");
      ed.keys(std::string("<Esc>") + s.edit);
      const int buffer = w.alternate ? 1 : 0;
      ASSERT_EQ(ed.editor().buffers[buffer].cannot_save, 1) << ed.screen_text();
      ASSERT_TRUE(ed.editor().buffers[buffer].changed) << ed.screen_text();
      ed.keys(w.keys);
      const int status = w.hang_up ? app::stop_with_recovery(ed.editor(), keeping, SIGHUP)
                                   : app::final_status(0, keeping);
      EXPECT_EQ(status, w.status);
      EXPECT_EQ(state_of(host_file), before);
      const std::vector<app::RecoveryFile> found = app::recovery_files_of(host_file.string(), keeping.places);
      if (!w.recovered) {
        EXPECT_TRUE(found.empty());
        EXPECT_TRUE(keeping.lines.empty()) << testing::PrintToString(keeping.lines);
        continue;
      }
      ASSERT_EQ(found.size(), 1u);
      const std::string recovered = read_host_file(found[0].path);
      EXPECT_NE(recovered.substr(0, 40).find("TYPED"), std::string::npos) << recovered.substr(0, 40);
      const std::string line = "merivex-pc: " + host_file.string() + " was not saved (" + s.why +
                               "); its text is in " + found[0].path.string();
      EXPECT_NE(std::find(keeping.lines.begin(), keeping.lines.end(), line), keeping.lines.end())
          << line << "\n" << testing::PrintToString(keeping.lines);
    }
  }
}

// Unchanged, a buffer that cannot be saved leaves nothing to keep: no recovery file, status 0.
TEST(Unsaveable, NothingIsKeptOfAnUnchangedBuffer) {
  HeadlessEditor ed(testing_support::edit_options("PROJ"));
  fs::create_directory(ed.drive_root() / "proj");
  app::Safekeeping keeping;
  keeping.places = {ed.drive_root() / "state"};
  app::watch_buffers(ed.editor(), keeping);
  ed.keys("<Esc>QS<Enter>");
  ASSERT_TRUE(ed.ended());
  EXPECT_TRUE(keeping.lines.empty());
  EXPECT_EQ(app::final_status(0, keeping), 0);
  EXPECT_FALSE(fs::exists(keeping.places[0]));
}

}  // namespace
