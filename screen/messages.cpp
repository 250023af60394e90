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
  const std::uint32_t free_bytes = std::uint32_t{store::store_largest_free(e.store)} * 16;
  const core::EditBuffer& b = e.buffer();
  return std::to_string(free_bytes) + "     LOGGED DISK: " +
         static_cast<char>('A' + b.logged_disk) + "     PATH: " + b.path;
}

std::string error_contact(const core::Editor& e) {
  return e.error_code + "'  ----- CONTACT Halvane Software";
}

std::string cannot_be_saved(const core::Editor&) { return "   THIS FILE CANNOT BE SAVED"; }

std::string reading_name(const core::Editor& e) { return e.buffer().file_name; }

// number, column, text, tail
constexpr std::array<Message, 17> messages{{
    {1, 33, "FILE NOT FOUND", nullptr},
    {2, 31, "PRINTER NOT READY", nullptr},
    {3, 30, "SEARCHING LINE:", nullptr},
    {4, 35, "PRINTING", nullptr},
    {5, 35, "MATCHING", nullptr},
    {6, 0, "MEMORY: ", memory_disk_path},
    {7, 31, "NOT ENOUGH MEMORY", nullptr},
    {8, 21, "ERROR `", error_contact},
    {9, 34, "READING FILE", nullptr},
    {10, 32, "WRITING TO FILE", nullptr},
    {11, 32, "EXPANDING TABS", nullptr},
    {12, 30, "SAVING PRIMARY BUFFER", nullptr},
    {13, 29, "SAVING ALTERNATE BUFFER", nullptr},
    {14, 33, "SAVING FILE", nullptr},
    {15, 12, "MAXIMUM LINES EXCEEDED   ---", cannot_be_saved},
    {16, 31, "OUT OF DISK SPACE", nullptr},
    {17, 30, "READING:  ", reading_name},
}};

struct Prompt {
  int number;
  const char* text;
  std::array<PromptField, 3> fields;  // type 0: no such field
};

// number, text, fields (type, column, maximum length)
constexpr std::array<Prompt, 19> prompts{{
    {1, "FILE NAME:", {{{2, 11, 40}}}},
    {2, "NUMBER OF LINES:", {}},
    {3, "LINE:", {{{1, 6, 4}}}},
    {4, "BEGIN. OF SOURCE:          END OF SOURCE:          DESTINATION:",
     {{{1, 18, 4}, {1, 42, 4}, {1, 64, 4}}}},
    {5, "REMOVE SOURCE?", {{{3, 15, 2}}}},
    {6, "BEGIN. OF SECTION:         END OF SECTION:", {{{1, 19, 4}, {1, 43, 4}}}},
    {7, "SELECT TABULATE OPTION (D, X):", {{{3, 31, 1}}}},
    {8, "QUIT? (S, A, N):", {{{3, 17, 1}}}},
    {9, "FILE OPERATION? (R, W, E, D, B, K):", {{{3, 36, 1}}}},
    {10, "ARE YOU SURE? (Y, N)", {{{3, 21, 1}}}},
    {11, "INSERT AT LINE:", {{{1, 16, 4}}}},
    {12, "SEARCH STRING:", {{{3, 15, 40}}}},
    {13, "REPLACE STRING:", {{{3, 16, 40}}}},
    {14, "EXTENT OF SEARCH? (A, C, L):", {{{3, 29, 1}}}},
    {15, "NON-STOP REPLACEMENT? (Y, N):", {{{3, 30, 1}}}},
    {16, "SAVE PRIMARY BUFFER? (Y, N):", {{{3, 29, 1}}}},
    {17, "SAVE ALTERNATE BUFFER? (Y, N):", {{{3, 31, 1}}}},
    {18, "DIRECTORY PATTERN:", {{{3, 19, 40}}}},
    {19, "SAVE IT FIRST? (Y, N):", {{{3, 23, 1}}}},
}};

constexpr bool numbered_in_order() {
  for (std::size_t i = 0; i < messages.size(); ++i) {
    if (messages[i].number != static_cast<int>(i) + 1) return false;
  }
  for (std::size_t i = 0; i < prompts.size(); ++i) {
    if (prompts[i].number != static_cast<int>(i) + 1) return false;
  }
  return true;
}
static_assert(numbered_in_order(), "entry i holds number i + 1");

const std::string blank_row(screen_columns, ' ');
constexpr int file_name_prompt = 1;

std::string upper_case(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

bool same_file_as_primary(const core::Editor& e, const std::string& bare) {
  const core::EditBuffer& primary = e.buffers[0];
  const core::EditBuffer& b = e.buffer();
  return bare == primary.file_name && b.logged_disk == primary.logged_disk && b.path == primary.path;
}

}  // namespace

std::string message_text(const core::Editor& e, int n) {
  const Message& m = messages.at(static_cast<std::size_t>(n - 1));
  std::string text = m.text;
  if (m.tail != nullptr) text += m.tail(e);
  return text;
}

int message_column(int n) { return messages.at(static_cast<std::size_t>(n - 1)).column; }

std::string prompt_text(int n) { return prompts.at(static_cast<std::size_t>(n - 1)).text; }

PromptField prompt_field(int n, int index) {
  return prompts.at(static_cast<std::size_t>(n - 1)).fields.at(static_cast<std::size_t>(index));
}

void show_message(core::Editor& e, int n) {
  const core::EditBuffer& b = e.buffer();
  move_cursor(e, b.cursor_row, b.cursor_column + e.number_width);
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
  const PromptField field = prompt_field(file_name_prompt);
  for (;;) {
    clear_screen(e);
    show_prompt(e, file_name_prompt);
    const std::string answer =
        upper_case(read_field(e, field.type, field.column, field.max_length, ""));
    if (e.prompt_cancelled == 1) {
      if (e.current_buffer == 0) continue;
      e.buffer().file_name.clear();
      return;
    }
    const std::string bare = core::split_file_name(e, answer);
    if (bare.empty() || e.op_result != 0) continue;
    if (e.current_buffer == 1 && same_file_as_primary(e, bare)) continue;
    e.buffer().file_name = bare;
    return;
  }
}

}  // namespace screen
