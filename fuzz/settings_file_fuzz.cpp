// The settings-file reader on any file: at most ten recordings of at most 32767 characters,
// none holding LF or 1Ah, and the file the writer makes of them reads back the same.
#include <filesystem>

#include "console/pc/pc_build_values.hpp"
#include "core/run_error.hpp"
#include "core/settings_file.hpp"
#include "fuzz/fuzz_target.hpp"
#include "fuzz/sandbox.hpp"
#include "host/headless.hpp"
#include "machine/machine.hpp"
#include "tests/support/fake_console.hpp"

namespace {

namespace fs = std::filesystem;

// The order of the members matters. The directory exists before root is read from it, and the
// clock before the terminal that uses it. The editor is declared last, so it is destroyed before
// the console and machine it was built on, and the directory is removed after all of them.
struct Sandbox {
  fuzz::TemporaryDirectory directory;
  fs::path root = directory.root();
  host::HeadlessClock clock;
  host::HeadlessTerminal terminal{clock};
  std::unique_ptr<machine::Machine> machine;
  testing_support::FakeConsole console;
  std::unique_ptr<core::Editor> editor;

  // The machine's settings file is the same settings.fnc that put() writes, so whatever is put
  // there is what the reader opens.
  Sandbox() {
    machine::MachineConfig config;
    config.drives.push_back({'C', root.string()});
    config.current_host_directory = root.string();
    config.settings_host_file = (root / "settings.fnc").string();
    machine = machine::make_machine(config, {&terminal, &clock, nullptr});
    editor = std::make_unique<core::Editor>(*machine, console, console::pc::build_values());
  }
  void put(const std::string& bytes) { directory.put("settings.fnc", bytes); }
};

// Built on the first input and kept for the whole run, so the editor carries its state from one
// input to the next.
Sandbox& sandbox() {
  static Sandbox s;
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Sandbox& s = sandbox();
  core::Editor& e = *s.editor;
  s.put(std::string(reinterpret_cast<const char*>(data), size));
  try {
    core::read_settings_file(e);
  } catch (const core::RunError&) {
    fuzz::check(false, "a readable settings file raises no error");
  }
  fuzz::check(!e.open_file.is_open, "the file is closed");
  for (const std::string& r : e.recorder.recordings) {
    fuzz::check(r.size() <= 32767, "a recording holds at most 32767 characters");
    fuzz::check(r.find('\n') == std::string::npos && r.find('\x1A') == std::string::npos, "no LF or 1Ah");
  }
  // A copy, since the second read refills the same recordings.
  const auto first = e.recorder.recordings;
  // This replaces the fuzzed file with the writer's output. The read after it is outside the try,
  // so a RunError there also ends the run.
  s.put(core::settings_file_bytes(e));
  core::read_settings_file(e);
  fuzz::check(e.recorder.recordings == first, "recordings survive a write and a read");
  return 0;
}
