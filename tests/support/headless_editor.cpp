/*
 * Runs a whole editor on its own thread against an in-memory terminal, clock and printer, with
 * temporary host directories as its drives. A test queues scripted keys, the editor thread
 * consumes them, and the test waits until the terminal is idle before it reads screen cells,
 * cursor or files. The machine's memory and BIOS state are shared by both threads without a lock
 * here, so that wait is what keeps the reads consistent. Destruction closes the terminal, joins
 * the thread and then deletes the directories.
 */
#include "tests/support/headless_editor.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "console/int49/int49_build_values.hpp"
#include "console/int49/int49_console.hpp"
#include "console/pc/pc_build_values.hpp"
#include "console/pc/pc_console.hpp"
#include "commands/main_loop.hpp"
#include "machine/bios49.hpp"
#include "machine/display.hpp"
#include "tests/support/key_script.hpp"

namespace testing_support {
namespace {

namespace fs = std::filesystem;


fs::path make_temporary_root() {
  // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable string;
  // afterwards it holds the name of the new directory.
  std::string pattern = (fs::temp_directory_path() / "merivex-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary directory");
  return pattern;
}

std::unique_ptr<console::Console> make_console(Build build, machine::Machine& m) {
  if (build == Build::int49) return std::make_unique<console::int49::Int49Console>(m);
  return std::make_unique<console::pc::PcConsole>(m);
}

const console::BuildValues& values_of(Build build) {
  return build == Build::int49 ? console::int49::build_values() : console::pc::build_values();
}

}  // namespace

// Only the exact value "int49" selects that build; an unset variable or any other text gives pc.
Build default_build() {
  const char* name = std::getenv("MERIVEX_TEST_BUILD");
  return name != nullptr && std::string(name) == "int49" ? Build::int49 : Build::pc;
}

CursorRegisters cursor_registers_of(Build build) {
  if (build == Build::int49) return {{0x60, 0x0B}, {0x10, 0x00}};
  return {{0x06, 0x07}, {0x10, 0xFC}};
}

EditorOptions dos_format(EditorOptions options) {
  options.line_ends = core::LineEnds::dos;
  options.charset = core::Charset::cp437;
  return options;
}

EditorOptions edit_options(const std::string& command_tail, Build build) {
  EditorOptions options;
  options.build = build;
  options.command_tail = command_tail;
  return options;
}

// Member order matters: the terminal is built from the clock, and the machine, console and editor
// are destroyed before the terminal, clock and printer they were given.
struct HeadlessEditor::Impl {
  EditorOptions options;
  fs::path root;  // holds one directory per drive and the settings file
  host::HeadlessClock clock;
  host::HeadlessTerminal terminal{clock};
  host::MemoryPrinter printer;
  std::unique_ptr<machine::Machine> machine;
  std::unique_ptr<console::Console> console;
  std::unique_ptr<core::Editor> editor;
  std::thread thread;
  std::atomic<bool> ended{false};

  fs::path drive_root(char letter) const { return root / std::string(1, static_cast<char>(std::tolower(letter))); }

  // Reads options and root, so both must be set first. The settings file lies beside the drive
  // directories, not inside one.
  machine::MachineConfig config() const {
    machine::MachineConfig c;
    c.kind = options.build == Build::int49 ? machine::MachineKind::int49 : machine::MachineKind::pc;
    c.mono = options.mono;
    c.memory_kb = options.memory_kb;
    c.drives.push_back({'C', drive_root('C').string()});
    for (char letter : options.extra_drives) c.drives.push_back({letter, drive_root(letter).string()});
    c.current_drive = 'C';
    c.current_host_directory = drive_root('C').string();
    c.settings_host_file = (root / "merivex.fnc").string();
    c.command_tail = options.command_tail;
    return c;
  }

  // The editor's thread: runs it until quit, or until the script is closed.
  void run() {
    // An exception leaving a thread function would end the whole test process, so each is caught
    // here. InputClosed is the normal way out when the harness shuts down; others become test
    // failures.
    try {
      core::run(*editor);
    } catch (const host::InputClosed&) {
    } catch (const std::exception& error) {
      ADD_FAILURE() << "the editor failed: " << error.what();
    } catch (...) {
      ADD_FAILURE() << "the editor failed with an unknown exception";
    }
    // Stored before finish(), so a thread that sees the terminal finished also sees ended() true.
    ended = true;
    terminal.finish();
  }

  static host::KeyEvent event_of(const ScriptKey& key) {
    host::KeyEvent event;
    event.scripted = true;
    event.scripted_word = key.word;
    event.scripted_shift = key.shift_flags;
    return event;
  }

  void push(const ScriptKey& key) { terminal.push(event_of(key)); }

  // Worked out on each call, since on int49 the first cell's offset is machine state that can
  // change between reads.
  machine::LinearAddress screen_base() const {
    if (options.build == Build::int49) {
      return machine::int49_screen + machine::bios49::first_cell_offset(*machine);
    }
    return machine::pc_screen(*machine);
  }
};

HeadlessEditor::HeadlessEditor(EditorOptions options) : impl_(std::make_unique<Impl>()) {
  Impl& i = *impl_;
  i.options = std::move(options);
  i.root = make_temporary_root();
  fs::create_directory(i.drive_root('C'));
  for (char letter : i.options.extra_drives) fs::create_directory(i.drive_root(letter));
  i.printer.is_ready = i.options.printer_ready;
  // A printer passed in the options replaces the built-in one for the machine, while printed() and
  // printer() still refer to the built-in one.
  host::PrinterSink* printer = i.options.printer != nullptr ? i.options.printer : &i.printer;
  i.machine = machine::make_machine(i.config(), {&i.terminal, &i.clock, printer});
  i.console = make_console(i.options.build, *i.machine);
  i.editor = std::make_unique<core::Editor>(*i.machine, *i.console, values_of(i.options.build));
  // Set before the thread exists, so the editor finds these values when it starts.
  i.editor->startup.line_ends = i.options.line_ends;
  i.editor->startup.charset = i.options.charset;
}

HeadlessEditor::~HeadlessEditor() {
  // Closing comes first because an editor waiting for a key would otherwise never return and the
  // join would hang. The directories go last, when the editor can no longer write to them; a
  // failed removal is ignored.
  impl_->terminal.close();
  if (impl_->thread.joinable()) impl_->thread.join();
  std::error_code ignored;
  fs::remove_all(impl_->root, ignored);
}

fs::path HeadlessEditor::drive_root(char letter) const { return impl_->drive_root(letter); }

void HeadlessEditor::write_file(const std::string& relative, const std::string& bytes) {
  const fs::path path = drive_root('C') / relative;
  fs::create_directories(path.parent_path());
  // Binary mode keeps CR LF and other bytes as given, and the temporary stream is closed at the
  // end of the statement, so the file is complete on return.
  std::ofstream(path, std::ios::binary) << bytes;
}

// A missing file reads as "", just like an empty one; file_exists tells them apart.
std::string HeadlessEditor::read_file(const std::string& relative) const {
  std::ifstream in(drive_root('C') / relative, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool HeadlessEditor::file_exists(const std::string& relative) const {
  return fs::exists(drive_root('C') / relative);
}

fs::path HeadlessEditor::settings_file() const { return impl_->root / "merivex.fnc"; }

void HeadlessEditor::start() {
  // The thread stays joinable until the destructor joins it, so later calls do nothing, even once
  // the editor has ended.
  if (impl_->thread.joinable()) return;
  impl_->thread = std::thread([this] { impl_->run(); });
  impl_->terminal.wait_until_idle();
}

// The whole script is queued at once: keys after the first are waiting while the editor
// handles it, as keys typed ahead are. Keys queued before the editor starts are waiting
// during the sign-on banner.
void HeadlessEditor::keys(const std::string& script) {
  queue_keys(script);
  start();
  // Needed besides the wait in start(), which returns at once when the editor is already running.
  impl_->terminal.wait_until_idle();
}

void HeadlessEditor::queue_keys(const std::string& script) {
  std::vector<host::KeyEvent> events;
  for (const ScriptKey& key : parse_key_script(script, impl_->options.build == Build::int49)) {
    events.push_back(Impl::event_of(key));
  }
  // An empty push would clear the idle mark of an editor that is already waiting, and a
  // wait for it would never end.
  if (!events.empty()) impl_->terminal.push(events);
}

void HeadlessEditor::key_word(std::uint16_t word, std::uint8_t shift_flags) {
  impl_->push({word, shift_flags});
  start();
  impl_->terminal.wait_until_idle();
}

std::string HeadlessEditor::row_text(int row) const {
  const Impl& i = *impl_;
  // The pc screen interleaves character and attribute bytes, while int49 keeps characters alone in
  // memory. Row 1, column 5 is cell 85: offset 85 on int49, 170 on pc, with the pc attribute at
  // 171.
  const int stride = i.options.build == Build::int49 ? 1 : 2;
  std::string text;
  for (int column = 0; column < 80; ++column) {
    const auto cell = static_cast<machine::LinearAddress>((row * 80 + column) * stride);
    text += static_cast<char>(i.machine->memory.read8(i.screen_base() + cell));
  }
  return text;
}

std::uint8_t HeadlessEditor::attr_at(int row, int column) const {
  const Impl& i = *impl_;
  const int cell = row * 80 + column;
  if (i.options.build == Build::int49) return i.machine->bios.cell_attributes[cell];
  return i.machine->memory.read8(i.screen_base() + static_cast<machine::LinearAddress>(cell * 2 + 1));
}

std::pair<int, int> HeadlessEditor::cursor() const {
  return {impl_->machine->bios.cursor_row, impl_->machine->bios.cursor_column};
}

std::pair<std::uint8_t, std::uint8_t> HeadlessEditor::cursor_registers() const {
  return {impl_->machine->bios.cursor_start, impl_->machine->bios.cursor_end};
}

std::string HeadlessEditor::screen_text() const {
  std::string text;
  // Newlines go between rows but not after the last: 25 rows of 80 characters and 24 newlines make
  // 2024.
  for (int row = 0; row < 25; ++row) text += row_text(row) + (row < 24 ? "\n" : "");
  return text;
}

void HeadlessEditor::on_timed_wait(std::function<void()> observer) {
  impl_->terminal.on_timed_wait(std::move(observer));
}

Build HeadlessEditor::build() const { return impl_->options.build; }
bool HeadlessEditor::ended() const { return impl_->ended; }
int HeadlessEditor::bells() const { return impl_->terminal.bell_count(); }
int HeadlessEditor::frames_presented() const { return impl_->terminal.frames_presented(); }
std::string HeadlessEditor::printed() const { return impl_->printer.printed; }
host::MemoryPrinter& HeadlessEditor::printer() { return impl_->printer; }
core::Editor& HeadlessEditor::editor() { return *impl_->editor; }
machine::Machine& HeadlessEditor::machine() { return *impl_->machine; }

}  // namespace testing_support
