// The command codes 1..63: the slots of the command table, and the `key_code` a key carries.
// The backends' key tables and the editor share these names. A slot whose command does
// nothing is named after its key.
#pragma once

namespace console::command {

inline constexpr int cursor_up = 1;             // Up
inline constexpr int cursor_down = 2;           // Down
inline constexpr int page_up = 3;               // PgUp
inline constexpr int page_down = 4;             // PgDn
inline constexpr int cursor_right = 5;          // Right
inline constexpr int cursor_left = 6;           // Left
inline constexpr int append_next_line = 7;      // ^A
inline constexpr int block_begin = 8;           // ^B
inline constexpr int change_case = 9;           // ^C
inline constexpr int delete_word = 10;          // ^D
inline constexpr int block_end = 11;            // ^E
inline constexpr int ctrl_f = 12;               // no operation
inline constexpr int get_line = 13;             // ^G
inline constexpr int backspace = 14;            // ^H; no operation (typing handles BS itself)
inline constexpr int tab = 15;                  // ^I
inline constexpr int line_ends = 16;            // ^J, Ctrl-Left, Ctrl-Right
inline constexpr int kiss = 17;                 // ^K
inline constexpr int left_word = 18;            // ^L
inline constexpr int new_line = 19;             // ^M (RETURN)
inline constexpr int line_numbers_ctrl = 20;    // ^N, as N
inline constexpr int ctrl_o = 21;               // no operation
inline constexpr int parenthesis_switch = 22;   // ^P
inline constexpr int ctrl_q = 23;               // no operation
inline constexpr int right_word = 24;           // ^R
inline constexpr int search = 25;               // ^S
inline constexpr int set_tab_stop = 26;         // ^T
inline constexpr int unkill = 27;               // ^U
inline constexpr int ctrl_v = 28;               // no operation
inline constexpr int show_memory = 29;          // ^W
inline constexpr int execute_replacement = 30;  // ^X
inline constexpr int yank_line = 31;            // ^Y
inline constexpr int zap_ctrl = 32;             // ^Z, as Z
inline constexpr int letter_a = 33;             // no operation
inline constexpr int beginning = 34;            // B, Home: beginning of screen, file
inline constexpr int change_mode = 35;          // C
inline constexpr int delete_character = 36;     // D, Del
inline constexpr int end = 37;                  // E, End: end of screen, file
inline constexpr int file_operation = 38;       // F
inline constexpr int letter_g = 39;             // no operation
inline constexpr int help = 40;                 // H
inline constexpr int insert_mode = 41;          // I
inline constexpr int jump_to_line = 42;         // J
inline constexpr int kill_line = 43;            // K
inline constexpr int lower_case = 44;           // L
inline constexpr int move_text = 45;            // M
inline constexpr int line_numbers = 46;         // N
inline constexpr int open_line = 47;            // O
inline constexpr int print_text = 48;           // P
inline constexpr int quit = 49;                 // Q
inline constexpr int remove_text = 50;          // R
inline constexpr int search_and_replace = 51;   // S
inline constexpr int tabulate = 52;             // T
inline constexpr int upper_case = 53;           // U
inline constexpr int letter_v = 54;             // no operation
inline constexpr int letter_w = 55;             // no operation
inline constexpr int letter_x = 56;             // no operation
inline constexpr int letter_y = 57;             // no operation
inline constexpr int zap = 58;                  // Z: zap to end of line
inline constexpr int push_kill = 59;            // no key; run by K
inline constexpr int insert_switch = 60;        // Ins
inline constexpr int break_line = 61;           // Shift + RETURN
inline constexpr int function_key = 62;         // F1..F10: record or play keys
inline constexpr int erase_recording = 63;      // Shift + F1..F10

inline constexpr int count = 63;
// ^A..^Z are the codes from append_next_line on, A..Z those from letter_a on.
inline constexpr int first_control = append_next_line;
inline constexpr int first_letter = letter_a;

}  // namespace console::command
