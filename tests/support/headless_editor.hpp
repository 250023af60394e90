// A whole editor on a headless machine, for tests: temporary drives, scripted keys, a virtual
// clock, a memory printer, and the emulated screen read back as text and attributes.
//
// The editor runs on its own thread. `keys()` queues keys and returns when the editor waits
// for a key again with nothing queued (or has ended), so a test can type, look, type again.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/editor.hpp"
#include "host/headless.hpp"
#include "machine/machine.hpp"

namespace testing_support {

enum class Build { pc, int49 };

// The build the whole-editor tests run on unless a test fixes one: MERIVEX_TEST_BUILD=int49
// selects the INT 49h machine, anything else (or nothing) the PC. The editor test program
// is run once per build.
Build default_build();

struct EditorOptions {
  Build build = default_build();
  std::string command_tail;           // the name to edit, as on the DOS command line
  std::uint32_t memory_kb = 640;
  bool mono = false;
  std::vector<char> extra_drives;     // more drives, each a fresh temporary directory
  bool printer_ready = true;
  host::PrinterSink* printer = nullptr;  // a real sink instead of the memory printer (not owned)
  // --line-ends and --charset (the program's defaults unless given).
  core::LineEnds line_ends = core::LineEnds::keep;
  core::Charset charset = core::Charset::keep;
  // Start-up waits 2 s for a key on the banner; a test that types at once gets its first key
  // read as the first command, as on the real machine.
};

// The cursor registers (CH, CL) the BIOS holds for two of the editor's cursor shapes on a
// colour screen: the PC backend turns shapes into scan lines, the INT 49h one passes them on.
struct CursorRegisters {
  std::pair<std::uint8_t, std::uint8_t> command;  // COMMAND mode's cursor
  std::pair<std::uint8_t, std::uint8_t> hidden;   // help, lists, start-up
};
CursorRegisters cursor_registers_of(Build build);

// The options with the exact DOS file format: --line-ends dos --charset cp437.
EditorOptions dos_format(EditorOptions options = {});

// Options for editing `command_tail` on `build`, everything else as default.
EditorOptions edit_options(const std::string& command_tail, Build build = default_build());

class HeadlessEditor {
 public:
  explicit HeadlessEditor(EditorOptions options = {});
  ~HeadlessEditor();  // closes the input and joins the editor's thread
  HeadlessEditor(const HeadlessEditor&) = delete;
  HeadlessEditor& operator=(const HeadlessEditor&) = delete;

  // Host directory of a drive (C: always exists; it is also the current directory at start).
  std::filesystem::path drive_root(char letter = 'C') const;
  // Files relative to the root of drive C: (host paths, as the host spells them).
  void write_file(const std::string& relative, const std::string& bytes);
  std::string read_file(const std::string& relative) const;
  bool file_exists(const std::string& relative) const;
  std::filesystem::path settings_file() const;  // the host file behind \MERIVEX.FNC

  // Starts the editor (the constructor does not), then waits until it wants a key.
  void start();
  // Key script: plain characters are typed as such; <Name> is a key:
  // <Esc> <Enter> <S-Enter> <BS> <Tab> <Up> <Down> <Left> <Right> <PgUp> <PgDn> <Home> <End>
  // <Ins> <Del> <C-Left> <C-Right> <C-PgUp> <F1>..<F10> <S-F1>..<S-F10> <C-A>..<C-Z>
  // <WordLeft> <WordRight> <KillLine> (each machine's key for the command: the PC's shifted
  // keypad, the INT 49h machine's dedicated keys) <A-Left> <A-Right> <C-Del>
  // <S-8> (a character typed with shift held) and <0x8400> (a raw key word).
  // <PgUp>, <PgDn> and <End> are each machine's own key for the command too.
  // Starts the editor first if needed.
  void keys(const std::string& script);
  void key_word(std::uint16_t word, std::uint8_t shift_flags = 0);
  // Queues keys and returns at once, without starting the editor or waiting for it: for
  // keys pressed while the editor is busy, from an observer (below).
  void queue_keys(const std::string& script);

  // The emulated screen (from video memory): 80 characters of a row, one cell's attribute.
  std::string row_text(int row) const;
  std::uint8_t attr_at(int row, int column) const;
  std::pair<int, int> cursor() const;  // (row, column) from the BIOS cursor registers
  std::pair<std::uint8_t, std::uint8_t> cursor_registers() const;  // CH, CL as the BIOS holds them
  std::string screen_text() const;  // all 25 rows joined with '\n', for failure messages

  // Runs `observer` on the editor's thread at every timed wait (wait_seconds, a bracket's
  // partner being shown), so a test can read the screen in mid-wait. Empty: no observer.
  void on_timed_wait(std::function<void()> observer);

  Build build() const;
  bool ended() const;  // the editor's thread has returned (quit)
  int bells() const;
  // Frames the editor has handed the terminal so far.
  int frames_presented() const;
  std::string printed() const;
  host::MemoryPrinter& printer();
  core::Editor& editor();
  machine::Machine& machine();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace testing_support
