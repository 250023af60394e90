// The whole editor on a headless machine fed key words, on this thread. The terminal checks
// the line store's consistency every time the editor asks it for a key: those are the points
// at which a hang-up may stop the editor and its buffers be saved. Drives, settings file and
// printer live in a temporary sandbox; when the editor quits it is started again on the files
// and settings it left. When the keys run out, the changed buffers are saved as on a hang-up.
//
// Input: one byte of options (bit 0 the INT 49h build, bit 1 a small machine, bit 2 no file
// named on the command line), then one byte per key: below F8h a key of the table below,
// from F8h on a raw key word from the next two bytes (bit 0: shift held).
#include <filesystem>
#include <memory>
#include <vector>

#include "app/common/safekeeping.hpp"
#include "console/int49/int49_build_values.hpp"
#include "console/int49/int49_console.hpp"
#include "console/pc/pc_build_values.hpp"
#include "console/pc/pc_console.hpp"
#include "commands/main_loop.hpp"
#include "fuzz/fuzz_target.hpp"
#include "fuzz/sandbox.hpp"
#include "fuzz/store_check.hpp"
#include "host/headless.hpp"
#include "machine/machine.hpp"
#include "tests/support/key_script.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::ScriptKey;

constexpr std::size_t most_keys = 3000;
constexpr int most_starts = 20;
constexpr std::uint8_t raw_key_marker = 0xF8;
constexpr std::uint32_t small_memory_kb = 128;  // a line store of a few KiB: limits come soon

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

// Drives C: and A: and the settings file in a temporary directory.
struct Sandbox {
  fuzz::TemporaryDirectory directory;
  fs::path root = directory.root();
  Sandbox() {
    fs::create_directories(root / "c" / "sub");
    fs::create_directories(root / "a");
    directory.put("c/main.c", "int main(void)\r\n{\r\n\treturn (a[1] + b);\r\n}\r\n");
    directory.put("c/other.txt", "one\r\ntwo two\r\nthree\r\n");
    directory.put("c/sub/deep.txt", "deep\r\n");
  }
};

// Hands out the input's keys; checks the store at every request. Out of keys, a timed wait
// lets the virtual clock jump and a wait for ever ends the input.
class KeyFeed : public host::Terminal {
 public:
  KeyFeed(fuzz::Input& in, bool int49, host::HeadlessClock& clock)
      : in_(in), table_(key_table(int49)), clock_(clock) {}
  void attach(const core::Editor* editor) { editor_ = editor; }
  bool exhausted() const { return in_.empty() || given_ >= most_keys; }
  std::size_t given() const { return given_; }

  std::optional<host::KeyEvent> next_key(int timeout_ms) override {
    if (editor_ != nullptr) fuzz::check_store(*editor_);
    if (exhausted()) {
      if (timeout_ms < 0) throw host::InputClosed{};
      clock_.advance_ms(static_cast<std::uint64_t>(timeout_ms));
      return std::nullopt;
    }
    ++given_;
    host::KeyEvent event;
    event.scripted = true;
    const std::uint8_t b = in_.byte();
    if (b >= raw_key_marker) {
      event.scripted_word = in_.word();
      event.scripted_shift = (b & 1) != 0 ? 0x02 : 0;
    } else {
      event.scripted_word = table_[b % table_.size()].word;
      event.scripted_shift = table_[b % table_.size()].shift_flags;
    }
    return event;
  }
  void present(const host::Frame&) override {}
  void bell() override {}

 private:
  fuzz::Input& in_;
  const std::vector<ScriptKey>& table_;
  host::HeadlessClock& clock_;
  const core::Editor* editor_ = nullptr;
  std::size_t given_ = 0;
};

machine::MachineConfig config_of(const Sandbox& box, bool int49, bool small, bool named) {
  machine::MachineConfig c;
  c.kind = int49 ? machine::MachineKind::int49 : machine::MachineKind::pc;
  c.memory_kb = small ? small_memory_kb : 640;
  c.drives = {{'C', (box.root / "c").string()}, {'A', (box.root / "a").string()}};
  c.current_host_directory = (box.root / "c").string();
  c.settings_host_file = (box.root / "merivex.fnc").string();
  c.command_tail = named ? "MAIN.C" : "";
  return c;
}

std::unique_ptr<console::Console> console_for(bool int49, machine::Machine& m) {
  if (int49) return std::make_unique<console::int49::Int49Console>(m);
  return std::make_unique<console::pc::PcConsole>(m);
}

// One run of the editor until it quits (true) or the keys end (false, buffers then saved).
bool run_once(const machine::MachineConfig& config, KeyFeed& feed, host::HeadlessClock& clock,
              const Sandbox& box) {
  host::MemoryPrinter printer;
  printer.is_ready = true;
  const bool int49 = config.kind == machine::MachineKind::int49;
  std::unique_ptr<machine::Machine> m = machine::make_machine(config, {&feed, &clock, &printer});
  std::unique_ptr<console::Console> console = console_for(int49, *m);
  core::Editor editor(*m, *console, int49 ? console::int49::build_values() : console::pc::build_values());
  app::Safekeeping keeping;
  keeping.places = {box.root / "state"};
  app::watch_buffers(editor, keeping);
  feed.attach(&editor);
  bool quit = true;
  try {
    core::run(editor);
  } catch (const host::InputClosed&) {
    quit = false;
    app::stop_with_recovery(editor, keeping, 0);
  }
  feed.attach(nullptr);
  if (keeping.lost) {
    for (const std::string& line : keeping.lines) std::fprintf(stderr, "%s\n", line.c_str());
  }
  fuzz::check(!keeping.lost, "the changed buffers can be saved");
  return quit;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  const std::uint8_t flags = in.byte();
  const bool int49 = (flags & 1) != 0;
  const Sandbox box;
  host::HeadlessClock clock;
  KeyFeed feed(in, int49, clock);
  const machine::MachineConfig config = config_of(box, int49, (flags & 2) != 0, (flags & 4) == 0);
  // A start that takes no key means this machine cannot run the editor: no more starts.
  for (int starts = 0; starts < most_starts && !feed.exhausted(); ++starts) {
    const std::size_t before = feed.given();
    if (!run_once(config, feed, clock, box) || feed.given() == before) break;
  }
  return 0;
}
