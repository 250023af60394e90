/*
 * Keeps the wording and layout of the row 0 messages and prompts in two tables, looked up by
 * number minus one, and runs the file name question with them. A message is its fixed text plus,
 * for some, a tail built from the editor's state at the moment of display. A prompt also carries
 * the layout of its answer fields, which read_prompt_field and ask_file_name hand to read_field.
 * Showing and reading are separate steps: the prompt has to be on the screen before its field is
 * read.
 */
#include "screen/messages.hpp"

#include <array>
#include <cstdint>

#include "core/paths.hpp"
#include "screen/prompt_input.hpp"
#include "screen/screen.hpp"
#include "store/line_store.hpp"

namespace screen {
namespace {

using Tail = std::string (*)(const core::Editor&);

struct Message {
  int number;
  int column;
  const char* text;  // the whole text, or its leading part when `tail` builds the rest
  Tail tail;
};

std::string memory_disk_path(const core::Editor& e) {
  // Widened to 32 bits before the multiplication: 4096 units give 65536, which 16 bits could not
  // hold.
  const std::uint32_t free_bytes = std::uint32_t{store::store_largest_free(e.store)} * 16;
  const core::EditBuffer& b = e.buffer();
  // The drive is stored as a number from 0, so 0 prints as A and 2 as C.
  return std::to_string(free_bytes) + "     LOGGED DISK: " +
         static_cast<char>('A' + b.logged_disk) + "     PATH: " + b.path;
}

std::string error_contact(const core::Editor& e) {
  // Starts with the quote that closes the one opened in the message's leading text.
  return e.outcome.error_code + "'  ----- CONTACT Halvane Software";
}

// Takes the editor without using it, to fit the Tail signature.
std::string cannot_be_saved(const core::Editor&) { return "   THIS FILE CANNOT BE SAVED"; }

std::string reading_name(const core::Editor& e) { return e.buffer().file_name; }

// number, column, text, tail
constexpr std::array<Message, message::count> messages{{
    {message::file_not_found, 33, "FILE NOT FOUND", nullptr},
    {message::printer_not_ready, 31, "PRINTER NOT READY", nullptr},
    {message::searching_line, 30, "SEARCHING LINE:", nullptr},
    {message::printing, 35, "PRINTING", nullptr},
    {message::matching, 35, "MATCHING", nullptr},
    {message::memory_disk_path, 0, "MEMORY: ", memory_disk_path},
    {message::not_enough_memory, 31, "NOT ENOUGH MEMORY", nullptr},
    {message::error, 21, "ERROR `", error_contact},
    {message::reading_file, 34, "READING FILE", nullptr},
    {message::writing_to_file, 32, "WRITING TO FILE", nullptr},
    {message::expanding_tabs, 32, "EXPANDING TABS", nullptr},
    {message::saving_primary, 30, "SAVING PRIMARY BUFFER", nullptr},
    {message::saving_alternate, 29, "SAVING ALTERNATE BUFFER", nullptr},
    {message::saving_file, 33, "SAVING FILE", nullptr},
    {message::max_lines_exceeded, 12, "MAXIMUM LINES EXCEEDED   ---", cannot_be_saved},
    {message::out_of_disk_space, 31, "OUT OF DISK SPACE", nullptr},
    {message::reading, 30, "READING:  ", reading_name},
}};

// Fields left out of an entry are zero-filled, which gives them type 0.
struct Prompt {
  int number;
  const char* text;
  std::array<PromptField, 3> fields;  // type 0: no such field
};

// number, text, fields (type, column, maximum length)
constexpr std::array<Prompt, prompt::count> prompts{{
    {prompt::file_name, "FILE NAME:", {{{file_name_field, 11, 40}}}},
    {prompt::number_of_lines, "NUMBER OF LINES:", {}},
    {prompt::line, "LINE:", {{{number_field, 6, 4}}}},
    {prompt::move,
     "BEGIN. OF SOURCE:          END OF SOURCE:          DESTINATION:",
     {{{number_field, 18, 4}, {number_field, 42, 4}, {number_field, 64, 4}}}},
    {prompt::remove_source, "REMOVE SOURCE?", {{{text_field, 15, 2}}}},
    {prompt::section,
     "BEGIN. OF SECTION:         END OF SECTION:",
     {{{number_field, 19, 4}, {number_field, 43, 4}}}},
    {prompt::tabulate_option, "SELECT TABULATE OPTION (D, X):", {{{text_field, 31, 1}}}},
    {prompt::quit, "QUIT? (S, A, N):", {{{text_field, 17, 1}}}},
    {prompt::file_operation, "FILE OPERATION? (R, W, E, D, B, K):", {{{text_field, 36, 1}}}},
    {prompt::are_you_sure, "ARE YOU SURE? (Y, N)", {{{text_field, 21, 1}}}},
    {prompt::insert_at_line, "INSERT AT LINE:", {{{number_field, 16, 4}}}},
    {prompt::search_string, "SEARCH STRING:", {{{text_field, 15, 40}}}},
    {prompt::replace_string, "REPLACE STRING:", {{{text_field, 16, 40}}}},
    {prompt::extent_of_search, "EXTENT OF SEARCH? (A, C, L):", {{{text_field, 29, 1}}}},
    {prompt::non_stop_replacement, "NON-STOP REPLACEMENT? (Y, N):", {{{text_field, 30, 1}}}},
    {prompt::save_primary, "SAVE PRIMARY BUFFER? (Y, N):", {{{text_field, 29, 1}}}},
    {prompt::save_alternate, "SAVE ALTERNATE BUFFER? (Y, N):", {{{text_field, 31, 1}}}},
    {prompt::directory_pattern, "DIRECTORY PATTERN:", {{{text_field, 19, 40}}}},
    {prompt::save_it_first, "SAVE IT FIRST? (Y, N):", {{{text_field, 23, 1}}}},
}};

// The lookups index by n - 1 and never compare the stored number, so an entry out of place would
// show the wrong text. A missing entry is caught too: the zero-filled one at the end has number 0.
constexpr bool numbered_in_order() {
  auto in_order = [](const auto& table) {
    for (std::size_t i = 0; i < table.size(); ++i) {
      if (table[i].number != static_cast<int>(i) + 1) return false;
    }
    return true;
  };
  return in_order(messages) && in_order(prompts);
}
static_assert(numbered_in_order(), "entry i holds number i + 1");

// Written over row 0 before new text, so that no rest of a longer older text stays visible.
const std::string blank_row(screen_columns, ' ');

// Changes ASCII letters alone; other bytes pass through as they are.
std::string upper_case(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// The same name on another drive or in another directory counts as a different file. The
// comparison is case-sensitive and needs the current buffer's drive and path to be set already.
bool same_file_as_primary(const core::Editor& e, const std::string& bare) {
  const core::EditBuffer& primary = e.buffers[0];
  const core::EditBuffer& b = e.buffer();
  return bare == primary.file_name && b.logged_disk == primary.logged_disk && b.path == primary.path;
}

}  // namespace

std::string message_text(const core::Editor& e, int n) {
  // Message 1 is index 0; for 0 or a number past the table at() throws std::out_of_range.
  const Message& m = messages.at(static_cast<std::size_t>(n - 1));
  std::string text = m.text;
  if (m.tail != nullptr) text += m.tail(e);
  return text;
}

int message_column(int n) { return messages.at(static_cast<std::size_t>(n - 1)).column; }

std::string prompt_text(int n) { return prompts.at(static_cast<std::size_t>(n - 1)).text; }

PromptField prompt_field(int n, int index) {
  // An index of 0 to 2 that the prompt does not use returns a zero field; 3 and above throws.
  return prompts.at(static_cast<std::size_t>(n - 1)).fields.at(static_cast<std::size_t>(index));
}

std::string read_prompt_field(core::Editor& e, int n, int index, const std::string& initial) {
  const PromptField f = prompt_field(n, index);
  return read_field(e, f.type, f.column, f.max_length, initial);
}

void show_message(core::Editor& e, int n) {
  const core::EditBuffer& b = e.buffer();
  // The text cursor's column does not include the number field: column 10 with numbers shown in 5
  // columns is screen column 15.
  move_cursor(e, b.cursor_row, b.cursor_column + e.window.number_width);
  put_at(e, 0, 0, e.build.status_attribute, blank_row);
  put_at(e, 0, message_column(n), e.build.status_attribute, message_text(e, n));
}

void show_prompt(core::Editor& e, int n) {
  put_at(e, 0, 0, e.build.status_attribute, blank_row);
  put_at(e, 0, 0, e.build.status_attribute, prompt_text(n));
}

// The name is kept aside until it has passed every check, so that the buffer never holds
// an unusable name, also when a run-time error ends the question early.
void ask_file_name(core::Editor& e) {
  const PromptField field = prompt_field(prompt::file_name);
  for (;;) {
    // Each round starts on a blank screen with an empty field, so a rejected answer is not offered
    // again.
    clear_screen(e);
    show_prompt(e, prompt::file_name);
    const std::string answer =
        upper_case(read_field(e, field.type, field.column, field.max_length, ""));
    if (e.outcome.prompt_cancelled) {
      // The primary buffer cannot go without a name, so ESC there asks again; for the alternate,
      // the empty name tells the caller that none was given.
      if (e.current_buffer == 0) continue;
      e.buffer().file_name.clear();
      return;
    }
    // Must come before the comparison with the primary, since the drive and directory typed with
    // the name become the buffer's here.
    const std::string bare = core::split_file_name(e, answer);
    // An answer with no name part, or one that split_file_name marks as failed in op_result, leads
    // to another round.
    if (bare.empty() || e.outcome.op_result != 0) continue;
    // Keeps both buffers from holding the same file; the primary itself is not compared with the
    // alternate here.
    if (e.current_buffer == 1 && same_file_as_primary(e, bare)) continue;
    e.buffer().file_name = bare;
    return;
  }
}

}  // namespace screen
