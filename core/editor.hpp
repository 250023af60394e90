// The editor's state record: both buffers, the line map and everything the commands share,
// grouped by concern into small records (e.keys, e.search, e.kills, ...), so that a handler's
// lines show what it touches. Every handler is a free function taking `Editor&`; nothing else
// holds mutable state.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "console/build_values.hpp"
#include "console/console.hpp"
#include "machine/memory.hpp"

namespace machine { struct Machine; }

namespace core {

// The line store's region and the index of its free list (the functions are store/line_store.hpp).
struct LineStore {
  machine::Machine* machine = nullptr;
  machine::Segment region;             // the DOS block
  machine::LinearAddress base = 0;     // linear address of the region's start (the header)
  std::uint32_t size_bytes = 0;        // 0: no region
  // An index of the free list by address range (store/free_index.hpp): it finds the first
  // fit and a block's place without walking the whole list. The list stays the truth.
  std::vector<machine::LinearAddress> bucket_first;  // first free block starting in the bucket
  std::vector<std::uint32_t> bucket_largest;         // none of them has more bytes
  std::vector<std::uint32_t> group_largest;          // no bucket of the group has more; 0: empty
};

// The mode of a buffer, in the order of the status line's mode names.
enum class Mode { command, change, insert, help, dir };

// How the lines of a text file end on disk, and what follows its text: nothing, one 1Ah, or
// 1Ah filling up to the end of the last 128-byte record.
enum class LineEnd { crlf, lf };
enum class EndMark { none, single, filled };

// How a buffer's characters stand in its file. `cp437`: the file's bytes are the characters.
// `utf8`: a UTF-8 file whose every character has a code page 437 code, held as those codes
// (00h-7Fh as they are). `utf8_bytes`: a UTF-8 file held as its own bytes.
enum class TextCharset { cp437, utf8, utf8_bytes };

// The form of a text file: what a save writes around and for the lines of a buffer.
struct FileForm {
  LineEnd line_end = LineEnd::lf;
  EndMark end_mark = EndMark::none;
  bool last_line_ended = true;     // the last line is followed by a line end
  TextCharset charset = TextCharset::cp437;
  bool byte_order_mark = false;    // EF BB BF before the text (UTF-8 files)
  bool operator==(const FileForm&) const = default;
};

// The editor's own DOS format: CR LF after every line, the last record filled with 1Ah, the
// bytes as they are.
inline constexpr FileForm dos_form{LineEnd::crlf, EndMark::filled, true, TextCharset::cp437, false};

// --line-ends: every file `dos` (dos_form's line ends and filling), every file `lf` (LF after
// every line, nothing more), or `keep` each file's own line ends and end mark.
enum class LineEnds { dos, lf, keep };

// Why a buffer is marked cannot_save: its file could not be opened (a directory, a device, a
// file the user may not read), was not read whole (too many lines, the memory full, text after
// 1Ah, a line too long), or the buffer reached its line limit while being edited.
enum class CannotSave { no, not_opened, not_read_whole, line_limit };

// --charset: `keep` decides per file (UTF-8 or code page 437), `cp437` treats every file as
// code page 437 bytes, `utf8` every file as UTF-8.
enum class Charset { keep, cp437, utf8 };

struct EditBuffer {
  int current_line = 0;     // 1-based line of the cursor
  int cursor_row = 0;       // screen row 1..24 of the current line
  int cursor_column = 0;    // window column from 0
  Mode mode = Mode::command;
  std::string file_name;    // bare name, upper case; "" = not open
  std::string backup_name;
  int logged_disk = 0;      // 0 = A
  std::string path;         // "\" or "\DIR\SUB"
  int line_count = 0;
  int max_lines = 0;        // at most 9999
  int free_slot_count = 0;
  bool is_new_file = false;  // its file did not exist when the buffer was opened
  bool cannot_save = false;  // a save would lose text; cannot_save_why tells why
  CannotSave cannot_save_why = CannotSave::no;
  int block_begin = 0;      // 0 = no mark
  int block_end = 0;
  bool changed = false;     // lines changed since the last read or write (recovery files)
  // The form of the buffer's file as it was read (for a new file: LF, its charset decided
  // as for an ASCII file). What a save writes is files::written_form of it.
  FileForm file_form;
};

// The window both buffers are shown in, and where the window commands stopped.
struct Window {
  int horizontal_shift = 0;   // steps of 8 columns
  int number_width = 0;       // 0 or 5
  bool repeat_beginning = false;  // B stopped at the window's top: a next B goes to line 1
  bool repeat_end = false;        // E stopped at the window's foot: a next E goes to the end
  int jump_target = 0;        // the line J last asked for, offered again
};

// How typing goes on in both buffers.
struct Typing {
  std::string tab_stops;            // edit/tabs.hpp tells their form
  bool parenthesis_switch = false;  // ^P: a typed bracket shows its partner
};

// The last key read (results of read_key) and the command being dispatched.
struct KeyInput {
  std::string text;           // one character, or empty for a recognised extended key
  int code = 0;               // a command code (console/command_codes.hpp) or 0
  bool shift_held = false;    // a shift key was down (or Ctrl-Right was the key)
  int raw_character = 0;      // character code of the key, or its scan code when extended
  bool played = false;        // the key came from a playback, not the keyboard
  int command_code = 0;       // the command being dispatched
};

// What the last step left for its caller to test.
struct Outcome {
  bool prompt_cancelled = false;  // the last prompt was left with ESC
  int op_result = 0;
  std::string error_code;     // two letters of the run-time error being reported
};

// The key recorder: the ten recordings, the one being made and the one being played.
struct Recorder {
  std::array<std::string, 11> recordings;  // entries 1..10 for F1..F10
  int recording_key = 0;   // the F-key being recorded, 1..10; 0 while nothing is recorded
  int recorder_key = 0;    // the F-key whose recording the recorded keys are appended to
  int recorded_count = 0;  // the count the recording indicator shows
  std::string playback_text;  // the recording being played; "" = no playback
  int playback_position = 0;  // the number of its next key word, from 1
};

// The kill stack and the held line.
struct KillStack {
  std::array<std::string, 31> stack;  // entries 1..30
  int count = 0;
  std::string held_line;
  // The charsets of the buffers the stack's entries and the held line came from.
  std::array<TextCharset, 31> charsets{};
  TextCharset held_charset = TextCharset::cp437;
};

// The last search and replace: what the next one offers and where it goes on.
struct Search {
  std::string pattern;
  std::string extent;
  int first = 0;
  int last = 0;
  int resume_column = 0;
  std::string replacement;
};

// What the program was started with: the drive and directory it started in (a quit returns
// to them) and the choices of its command line.
struct StartUp {
  int disk = 0;
  std::string path;
  bool with_name = false;               // the command line named a file
  LineEnds line_ends = LineEnds::keep;  // from --line-ends
  Charset charset = Charset::keep;      // from --charset
};

// The one file the editor has open, kept so that the error handler can close what an error
// left open.
struct OpenFile {
  bool is_open = false;       // a file is open
  std::uint16_t handle = 0;   // the DOS handle of that file
};

// What the file menu's prompts offer again, and the directory search its listings use.
struct FileMenu {
  std::string last_choice;
  std::string last_file_name;
  std::string last_pattern;
  machine::SearchRecord search_record{};
};

struct Editor;

// What the program around the editor does at two moments of a buffer's life (an empty hook
// does nothing): `opened` after a buffer was opened on its file; `dropping` when a changed
// buffer marked cannot_save is about to be left unsaved (Quit with S, the alternate buffer
// closed), so that its text can be kept elsewhere. `buffer` is 0 (primary) or 1 (alternate).
struct BufferHooks {
  std::function<void(const Editor&, int buffer)> opened;
  std::function<void(const Editor&, int buffer)> dropping;
};

struct Editor {
  Editor(machine::Machine& m, console::Console& c, const console::BuildValues& b)
      : machine(m), console(c), build(b) {}

  machine::Machine& machine;
  console::Console& console;
  const console::BuildValues& build;

  LineStore store;
  std::array<EditBuffer, 2> buffers;
  int current_buffer = 0;
  bool alternate_arrays_exist = false;
  std::vector<std::int16_t> line_map;  // entries 0..max_lines of the primary buffer

  // What the commands share, by concern (the records above).
  Window window;
  Typing typing;
  KeyInput keys;
  Outcome outcome;
  Recorder recorder;
  KillStack kills;
  Search search;
  StartUp startup;
  OpenFile open_file;
  FileMenu menu;
  BufferHooks hooks;

  bool running = true;  // cleared by the exit of quit
  int exit_status = 0;
  std::string stop_message;  // one line for the user when start-up had to stop the program

  EditBuffer& buffer() { return buffers[current_buffer]; }
  const EditBuffer& buffer() const { return buffers[current_buffer]; }
};

// Limits of texts and lines.
inline constexpr int max_text_length = 32767;
inline constexpr int max_edit_length = 32000;
inline constexpr int window_rows = 24;

}  // namespace core
