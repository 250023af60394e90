/*
 * Tests the path from a command line to a configured machine. parse() runs app::parse_options on a
 * made-up environment, and the tests read the options, exit status and message that come back: -1
 * means go on, while 0, 1 and 2 stop the program. Other tests give drive mappings to drive_table
 * and host paths to command_tail_for. The last one builds a machine from parsed options and reads
 * the values back from its memory and through its DOS calls.
 */
#include "app/common/options.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "machine/dos.hpp"
#include "machine/machine.hpp"

namespace {

// The paths need not exist: parsing only joins text to them. Tests that need another build or home
// change a copy, so no state passes from one test to the next.
app::Environment pc_environment() {
  app::Environment env;
  env.program_name = "merivex-pc";
  env.version_text = "VERSION 1.11";
  env.package_version = "2.3.4";
  env.working_directory = "/home/u/work";
  env.home = "/home/u";
  return env;
}

app::ParseResult parse(std::vector<std::string> args, app::Environment env = pc_environment()) {
  return app::parse_options(args, env);
}

// Both spellings, "--drive X" and "--drive=X", are covered. Relative paths are joined to the
// working directory, so "floppy" becomes "/home/u/work/floppy"; the drive letter is raised to
// upper case and the slash at the end of "/x/" is dropped. The file NAME alone stays as typed,
// since command_tail_for resolves it later.
TEST(Options, ReadsEveryOption) {
  const app::ParseResult r = parse({"--drive", "a=floppy", "--drive=D=/x/", "--settings", "s.fnc",
                                    "--printer=out.prn", "--memory", "512", "--mono", "src/main.c"});
  ASSERT_EQ(r.exit_status, -1) << r.message;
  const app::Options& o = r.options;
  ASSERT_EQ(o.drives.size(), 2u);
  EXPECT_EQ(o.drives[0].letter, 'A');
  EXPECT_EQ(o.drives[0].host_root, "/home/u/work/floppy");
  EXPECT_EQ(o.drives[1].host_root, "/x");
  EXPECT_EQ(o.settings_file, "/home/u/work/s.fnc");
  EXPECT_EQ(o.printer_file, "/home/u/work/out.prn");
  EXPECT_EQ(o.memory_kb, 512u);
  EXPECT_TRUE(o.mono);
  EXPECT_EQ(o.name, "src/main.c");
}

// config_home wins over home, which gets "/.config" added. With neither there is no place for the
// default file and parsing stops with status 1, unless --settings names one.
TEST(Options, SettingsFileDefaultsToTheConfigDirectory) {
  app::Environment env = pc_environment();
  EXPECT_EQ(parse({}, env).options.settings_file, "/home/u/.config/merivex/merivex.fnc");
  env.config_home = "/cfg";
  EXPECT_EQ(parse({}, env).options.settings_file, "/cfg/merivex/merivex.fnc");
  env.config_home.clear();
  env.home.clear();
  EXPECT_EQ(parse({}, env).exit_status, 1);
  EXPECT_EQ(parse({"--settings", "x"}, env).exit_status, -1);
}

struct BadCase {
  std::vector<std::string> args;
  const char* message_part;
};

// The memory cases cover a number below the least allowed (63), trailing text (640k) and a number
// too large for 32 bits. Choices are matched exactly, so "LF" and "utf8" are refused.
TEST(Options, BadArgumentsStopWithStatusTwoAndOneLine) {
  const BadCase cases[] = {
      {{"--frobnicate"}, "unknown option --frobnicate"},
      {{"--drive"}, "--drive needs L=DIR"},
      {{"--drive", "1=/tmp"}, "--drive needs L=DIR"},
      {{"--drive", "D:/x"}, "--drive needs L=DIR"},
      {{"--memory", "63"}, "--memory needs KB"},
      {{"--memory", "640k"}, "--memory needs KB"},
      {{"--memory", "99999999999"}, "--memory needs KB"},
      {{"--printer-queue", "-oops"}, "--printer-queue needs"},
      {{"--printer-queue", "a b"}, "--printer-queue needs"},
      {{"--printer", "f", "--printer-queue", "q"}, "exclude each other"},
      {{"a.txt", "b.txt"}, "only one file NAME"},
      {{"--line-ends"}, "--line-ends needs keep, dos or lf"},
      {{"--line-ends", "crlf"}, "--line-ends needs keep, dos or lf"},
      {{"--line-ends=LF"}, "--line-ends needs keep, dos or lf"},
      {{"--charset"}, "--charset needs keep, cp437 or utf-8"},
      {{"--charset", "utf8"}, "--charset needs keep, cp437 or utf-8"},
      {{"--charset=latin1"}, "--charset needs keep, cp437 or utf-8"},
  };
  for (const BadCase& c : cases) {
    const app::ParseResult r = parse(c.args);
    EXPECT_EQ(r.exit_status, 2) << c.message_part;
    EXPECT_NE(r.message.find(c.message_part), std::string::npos) << r.message;
    EXPECT_EQ(r.message.find('\n'), std::string::npos) << r.message;
    // rfind with position 0 can match only at the start, so this checks that the message begins
    // with the program's name.
    EXPECT_EQ(r.message.rfind("merivex-pc: ", 0), 0u) << r.message;
  }
}

TEST(Options, LineEndsAndCharsetAreKeptUnlessChosen) {
  EXPECT_EQ(parse({"x.c"}).options.line_ends, core::LineEnds::keep);
  EXPECT_EQ(parse({"--line-ends", "lf", "x.c"}).options.line_ends, core::LineEnds::lf);
  EXPECT_EQ(parse({"--line-ends=keep"}).options.line_ends, core::LineEnds::keep);
  // When an option is given twice the last one wins, whichever spelling each uses.
  EXPECT_EQ(parse({"--line-ends=lf", "--line-ends", "dos"}).options.line_ends, core::LineEnds::dos);
  EXPECT_EQ(parse({"x.c"}).options.charset, core::Charset::keep);
  EXPECT_EQ(parse({"--charset", "cp437"}).options.charset, core::Charset::cp437);
  EXPECT_EQ(parse({"--charset=utf-8", "x.c"}).options.charset, core::Charset::utf8);
  const std::string help = parse({"--help"}).message;
  EXPECT_NE(help.find("--line-ends CHOICE"), std::string::npos);
  EXPECT_NE(help.find("--charset CHOICE"), std::string::npos);
  EXPECT_NE(help.find("--line-ends dos --charset cp437"), std::string::npos);
}

TEST(Options, ColoursAreGuessedUnlessChosen) {
  EXPECT_FALSE(parse({"x.c"}).options.colours.has_value());
  // colours is an optional; an empty one never equals a value, so these lines also check that it
  // was set.
  EXPECT_EQ(parse({"--colours", "16"}).options.colours, host::ColourMode::indexed16);
  EXPECT_EQ(parse({"--colours=256"}).options.colours, host::ColourMode::indexed256);
  EXPECT_EQ(parse({"--colours", "truecolor"}).options.colours, host::ColourMode::true_colour);
  EXPECT_EQ(parse({"--colours", "88"}).exit_status, 2);
  EXPECT_EQ(parse({"--colours"}).exit_status, 2);
}

TEST(Options, MonoIsForThePcBuildOnly) {
  app::Environment env = pc_environment();
  env.pc = false;
  env.program_name = "merivex-49";
  EXPECT_EQ(parse({"--mono"}, env).exit_status, 2);
  EXPECT_EQ(parse({"--memory", "800"}, env).exit_status, -1);
  // The same 800 KB is accepted above for the other build but is over the 704 KB a pc machine can
  // have, so the limit depends on env.pc.
  EXPECT_EQ(parse({"--memory", "800"}).exit_status, 2);
}

// Without --memory the machine has all it can below its screen, so the line store has the
// most room; --help says so.
TEST(Options, MemoryDefaultsToTheBuildsLargest) {
  app::Environment int49 = pc_environment();
  int49.pc = false;
  EXPECT_EQ(parse({}).options.memory_kb, 704u);
  EXPECT_EQ(parse({}, int49).options.memory_kb, 888u);
  EXPECT_NE(parse({"--help"}, int49).message.find("(default and most 888)"), std::string::npos);
}

TEST(Options, HelpAndVersionStopWithStatusZero) {
  const app::ParseResult help = parse({"--help"});
  EXPECT_EQ(help.exit_status, 0);
  EXPECT_NE(help.message.find("--printer-queue NAME"), std::string::npos);
  // The file name before --version does not keep it from stopping with status 0.
  const app::ParseResult version = parse({"x", "--version"});
  EXPECT_EQ(version.exit_status, 0);
  EXPECT_EQ(version.message,
            "merivex-pc (MERIVEX) 2.3.4\n"
            "full-screen modal programming editor on an emulated IBM-PC compatible (its screen "
            "shows VERSION 1.11)");
  EXPECT_EQ(parse({"--keys"}).options.action, app::Action::keys);
  EXPECT_EQ(parse({"--recovered"}).options.action, app::Action::recovered);
}

// For a letter mapped twice the later entry counts, so A is "/fd2". C is put first with root "/"
// when the options do not name it; a C mapping of their own replaces it instead of adding a
// second.
TEST(DriveTable, CIsTheHostRootUnlessMapped) {
  app::Options o;
  o.drives = {{'A', "/fd"}, {'A', "/fd2"}};
  const auto drives = app::drive_table(o);
  ASSERT_EQ(drives.size(), 2u);
  EXPECT_EQ(drives[0].letter, 'C');
  EXPECT_EQ(drives[0].host_root, "/");
  EXPECT_EQ(drives[1].host_root, "/fd2");
  o.drives = {{'C', "/srv"}};
  EXPECT_EQ(app::drive_table(o).size(), 1u);
}

// A bare name passes unchanged. A name with a folder is made absolute from cwd, and "." and ".."
// are resolved before drives are compared. "../proj/a/b.c" becomes /home/u/proj/a/b.c, which lies
// under both C and D; the longer root wins and gives D:\a\b.c. A path under no drive gives an
// empty tail.
TEST(CommandTail, HostPathsBecomeDosPathsOnTheDeepestDrive) {
  const std::vector<machine::DriveMapping> drives = {{'C', "/"}, {'D', "/home/u/proj"}};
  const std::string cwd = "/home/u/work";
  EXPECT_EQ(app::command_tail_for("notes.txt", drives, cwd), "notes.txt");
  EXPECT_EQ(app::command_tail_for("src/main.c", drives, cwd), "C:\\home\\u\\work\\src\\main.c");
  EXPECT_EQ(app::command_tail_for("../proj/a/b.c", drives, cwd), "D:\\a\\b.c");
  EXPECT_EQ(app::command_tail_for("/etc/./x/../hosts", drives, cwd), "C:\\etc\\hosts");
  const std::vector<machine::DriveMapping> only_d = {{'D', "/home/u/proj"}};
  EXPECT_EQ(app::command_tail_for("/etc/hosts", only_d, cwd), "");
}

// A command line becomes the machine the editor runs on: its memory size, its drives, the
// current directory on the start-up drive and the command tail as DOS shows them.
TEST(MachineConfig, TheCommandLineReachesTheMachine) {
  namespace fs = std::filesystem;
  std::string root_pattern = (fs::temp_directory_path() / "merivex-options-XXXXXX").string();
  // mkdtemp writes the chosen name over the X characters, so it needs the string's own writable
  // buffer.
  ASSERT_NE(mkdtemp(root_pattern.data()), nullptr);
  const fs::path root = fs::canonical(root_pattern);
  fs::create_directories(root / "work");
  app::Environment env = pc_environment();
  env.working_directory = (root / "work").string();
  const app::ParseResult r = parse({"--memory", "512", "--drive", "D=" + root.string()}, env);
  ASSERT_EQ(r.exit_status, -1) << r.message;
  const machine::MachineConfig c =
      app::machine_config(r.options, env, machine::MachineKind::int49, "C:\\X.C");
  const std::unique_ptr<machine::Machine> m = machine::make_machine(c, {});
  EXPECT_EQ(m->config.kind, machine::MachineKind::int49);
  EXPECT_EQ(m->memory.read16(0x413), 512);  // the BIOS's memory size in KiB
  std::string directory;
  // DOS counts drives from 1 for A, with 0 for the current one. So 0 asks for C here and 4 below
  // asks for D.
  EXPECT_EQ(machine::dos::get_current_directory(*m, 0, directory), machine::DosError::none);
  EXPECT_TRUE(directory.ends_with("\\WORK")) << directory;  // on C:, which is "/"
  EXPECT_EQ(machine::dos::get_current_directory(*m, 4, directory), machine::DosError::none);
  // The command tail sits at offset 80h of the program's PSP: one length byte, then the text. For
  // " C:\X.C" the length is 7, and the loop reads offsets 1 to 7; the leading space belongs to the
  // tail.
  const machine::LinearAddress tail = m->dos.program_psp.linear() + 0x80;
  std::string typed;
  for (int k = 1; k <= m->memory.read8(tail); ++k) typed += static_cast<char>(m->memory.read8(tail + k));
  EXPECT_EQ(typed, " C:\\X.C");
  // An empty result means that every mapped root is a directory.
  EXPECT_EQ(app::missing_drive_directory(c.drives), "");
  EXPECT_EQ(app::missing_drive_directory({{'E', "/no/such/dir"}}), "drive E: /no/such/dir is not a directory");
  fs::remove_all(root);
}

}  // namespace
