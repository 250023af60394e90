// The numbers of the messages (1..17) and prompts (1..19) shown on row 0, named after their
// texts; messages.cpp holds the texts.
#pragma once

namespace screen {

namespace message {
inline constexpr int file_not_found = 1;
inline constexpr int printer_not_ready = 2;
inline constexpr int searching_line = 3;  // the line numbers follow at column 46
inline constexpr int printing = 4;
inline constexpr int matching = 5;
inline constexpr int memory_disk_path = 6;  // MEMORY: ... LOGGED DISK: ... PATH: ...
inline constexpr int not_enough_memory = 7;
inline constexpr int error = 8;  // ERROR `xx' with the run-time error's code
inline constexpr int reading_file = 9;
inline constexpr int writing_to_file = 10;
inline constexpr int expanding_tabs = 11;
inline constexpr int saving_primary = 12;
inline constexpr int saving_alternate = 13;
inline constexpr int saving_file = 14;
inline constexpr int max_lines_exceeded = 15;  // ... THIS FILE CANNOT BE SAVED
inline constexpr int out_of_disk_space = 16;
inline constexpr int reading = 17;  // READING: and the file name
inline constexpr int count = 17;
}  // namespace message

namespace prompt {
inline constexpr int file_name = 1;
inline constexpr int number_of_lines = 2;  // never shown
inline constexpr int line = 3;
inline constexpr int move = 4;  // source begin, source end, destination
inline constexpr int remove_source = 5;
inline constexpr int section = 6;  // section begin, section end
inline constexpr int tabulate_option = 7;
inline constexpr int quit = 8;
inline constexpr int file_operation = 9;
inline constexpr int are_you_sure = 10;
inline constexpr int insert_at_line = 11;
inline constexpr int search_string = 12;
inline constexpr int replace_string = 13;
inline constexpr int extent_of_search = 14;
inline constexpr int non_stop_replacement = 15;
inline constexpr int save_primary = 16;
inline constexpr int save_alternate = 17;
inline constexpr int directory_pattern = 18;
inline constexpr int save_it_first = 19;
inline constexpr int count = 19;
}  // namespace prompt

}  // namespace screen
