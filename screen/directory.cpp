#include <string>

#include "core/paths.hpp"
#include "screen/screen.hpp"

namespace screen {
namespace {

constexpr int first_name_row = 4;
constexpr int last_name_row = 21;
constexpr int first_name_column = 2;
constexpr int last_name_column = 65;  // a column beyond this starts the next row
constexpr int name_step = 15;
constexpr std::size_t name_offset = 30;  // of the name in the search record
constexpr std::size_t name_field = 13;   // the name, its NUL and the blanks after it
constexpr int notice_row = 23;
constexpr int notice_column = 28;
constexpr char press_a_key[] = "Press a key to continue";

void draw_page(core::Editor& e, const std::string& pattern) {
  draw_box(e, 1, 0, last_row, screen_columns - 1, e.build.list_attribute);
  put_at(e, 2, 2, e.build.list_attribute, pattern);
}

void wait_with_notice(core::Editor& e, std::uint8_t attribute) {
  put_at(e, notice_row, notice_column, attribute, press_a_key);
  e.console.get_key();
}

void put_found_name(core::Editor& e, int row, int column) {
  const auto* name = e.menu.search_record.data() + name_offset;
  put_at(e, row, column, e.build.text_attribute, std::string(name, name + name_field));
}

}  // namespace

// Names stand in five columns on rows 4..21, 90 to a page, in the order the search finds
// them; the key pressed at a page end is dropped.
void show_directory(core::Editor& e, const std::string& pattern) {
  set_cursor_shape(e, hidden_cursor);
  draw_page(e, pattern);
  if (core::start_directory_search(e, pattern) != 0) {
    put_at(e, 2, 2, e.build.alert_attribute, "FILE NOT FOUND");
    wait_with_notice(e, e.build.list_attribute);
    return;
  }
  int row = first_name_row;
  int column = first_name_column;
  put_found_name(e, row, column);
  column += name_step;
  while (core::continue_directory_search(e) == 0) {
    put_found_name(e, row, column);
    column += name_step;
    if (column > last_name_column) {
      column = first_name_column;
      ++row;
    }
    if (row > last_name_row) {
      wait_with_notice(e, e.build.alert_attribute);
      draw_page(e, pattern);
      row = first_name_row;
    }
  }
  wait_with_notice(e, e.build.list_attribute);
}

}  // namespace screen
