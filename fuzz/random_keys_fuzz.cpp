// The whole editor on the headless machine fed key words, with the line store's consistency
// checked after every key. Drives, settings file and printer live in a temporary sandbox;
// when the editor quits it is started again on the files and settings it left.
//
// Input: one byte of options (bit 0 the INT 49h build, bit 1 a 64 KiB machine, bit 2 no file
// named on the command line), then one byte per key: below F8h a key of the table below,
// from F8h on a raw key word from the next two bytes (bit 0: shift held).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "fuzz/fuzz_target.hpp"
#include "fuzz/store_check.hpp"
#include "tests/support/headless_editor.hpp"
#include "tests/support/key_script.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::EditorOptions;
using testing_support::HeadlessEditor;
using testing_support::ScriptKey;

constexpr std::size_t most_keys = 3000;
constexpr std::uint8_t raw_key_marker = 0xF8;

// Command letters twice (they matter most), text, and every named key.
constexpr const char* key_table_script =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZabcxyz0123456789 .;\\?#!()[]{}*"
    "<Esc><Esc><Enter><Enter><S-Enter><BS><Tab><Up><Down><Left><Right><PgUp><PgDn><Home><End>"
    "<Ins><Del><C-Left><C-Right><C-PgUp><F1><F2><F3><F10><S-F1><S-F2><S-F10>"
    "<C-A><C-B><C-C><C-D><C-E><C-F><C-G><C-H><C-I><C-J><C-K><C-L><C-M><C-N><C-O><C-P>"
    "<C-Q><C-R><C-S><C-T><C-U><C-V><C-W><C-X><C-Y><C-Z>";

const std::vector<ScriptKey>& key_table(bool int49) {
  static const std::vector<ScriptKey> pc = testing_support::parse_key_script(key_table_script, false);
  static const std::vector<ScriptKey> machine49 = testing_support::parse_key_script(key_table_script, true);
  return int49 ? machine49 : pc;
}

// Host files of a sandbox, relative to drive C:'s root, and its settings file.
struct Files {
  std::vector<std::pair<std::string, std::string>> drive_c;
  std::string settings;
  bool has_settings = false;
};

std::string read_host(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Files initial_files() {
  return {{{"main.c", "int main(void)\r\n{\r\n\treturn (a[1] + b);\r\n}\r\n"},
           {"other.txt", "one\r\ntwo two\r\nthree\r\n"},
           {"sub/deep.txt", "deep\r\n"}},
          "",
          false};
}

Files files_left(HeadlessEditor& ed) {
  Files f;
  const fs::path root = ed.drive_root('C');
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) f.drive_c.emplace_back(fs::relative(entry.path(), root).string(), read_host(entry.path()));
  }
  f.has_settings = fs::exists(ed.settings_file());
  if (f.has_settings) f.settings = read_host(ed.settings_file());
  return f;
}

std::unique_ptr<HeadlessEditor> start_editor(const EditorOptions& options, const Files& files) {
  auto ed = std::make_unique<HeadlessEditor>(options);
  for (const auto& [name, bytes] : files.drive_c) ed->write_file(name, bytes);
  if (files.has_settings) std::ofstream(ed->settings_file(), std::ios::binary) << files.settings;
  ed->start();
  return ed;
}

void check_after_key(HeadlessEditor& ed) {
  fuzz::check(!testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed(),
              "the editor's thread ended with an exception");
  if (!ed.ended()) fuzz::check_store(ed.editor());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  const std::uint8_t flags = in.byte();
  EditorOptions options;
  options.build = (flags & 1) != 0 ? testing_support::Build::int49 : testing_support::Build::pc;
  options.memory_kb = (flags & 2) != 0 ? 64 : 640;
  options.command_tail = (flags & 4) != 0 ? "" : "MAIN.C";
  options.extra_drives = {'A'};
  const std::vector<ScriptKey>& table = key_table(options.build == testing_support::Build::int49);
  auto ed = start_editor(options, initial_files());
  check_after_key(*ed);
  for (std::size_t n = 0; n < most_keys && !in.empty(); ++n) {
    const std::uint8_t b = in.byte();
    if (b >= raw_key_marker) {
      ed->key_word(in.word(), (b & 1) != 0 ? 0x02 : 0);
    } else {
      const ScriptKey& key = table[b % table.size()];
      ed->key_word(key.word, key.shift_flags);
    }
    check_after_key(*ed);
    if (ed->ended()) {
      const Files left = files_left(*ed);
      ed.reset();
      ed = start_editor(options, left);
      check_after_key(*ed);
    }
  }
  return 0;
}
