#include "console/int49/int49_build_values.hpp"

#include <array>

#include "console/command_codes.hpp"

namespace console::int49 {
namespace {

// first scan, last scan, key code, side effect; tested in this order
constexpr std::array<ExtendedKey, 17> extended_keys{{
    {0x48, 0x48, command::cursor_up, KeySideEffect::none},              // Up
    {0x50, 0x50, command::cursor_down, KeySideEffect::none},            // Down
    {0x88, 0x88, command::page_up, KeySideEffect::none},                // Page up key
    {0x89, 0x89, command::page_down, KeySideEffect::none},              // Page down key
    {0x4D, 0x4D, command::cursor_right, KeySideEffect::none},           // Right
    {0x4B, 0x4B, command::cursor_left, KeySideEffect::none},            // Left
    {0x74, 0x74, command::line_ends, KeySideEffect::force_shift_held},  // Ctrl-Right
    {0x73, 0x73, command::line_ends, KeySideEffect::cursor_column_one}, // Ctrl-Left
    {0x8A, 0x8A, command::right_word, KeySideEffect::none},             // Word right key
    {0x8B, 0x8B, command::left_word, KeySideEffect::none},              // Word left key
    {0x52, 0x52, command::insert_switch, KeySideEffect::none},          // Ins
    {0x53, 0x53, command::delete_character, KeySideEffect::none},       // Del
    {0x38, 0x38, command::kill_line, KeySideEffect::none},              // Kill line key
    {0x47, 0x47, command::beginning, KeySideEffect::none},              // Home
    {0x86, 0x86, command::end, KeySideEffect::none},                    // End key
    {0x3B, 0x44, command::function_key, KeySideEffect::none},           // F1..F10
    {0x54, 0x5D, command::erase_recording, KeySideEffect::none},        // Shift + F1..F10
}};

// character typed with a shift key held, key code: only RETURN; the keypad digits are typed
constexpr std::array<ShiftedKey, 1> shifted_keys{{
    {13, command::break_line},
}};

constexpr BuildValues values{
    .program_name = "merivex-49",
    .version_text = "VERSION 1.12",
    .status_attribute = 0x2C,
    .list_attribute = 0x0C,
    .block_attribute = 0x0D,
    .text_attribute = 0x0F,
    .alert_attribute = 0x0A,
    .column_field_width = 4,
    .before_mode = "  MODE: ",
    .extended_keys = extended_keys,
    .shifted_keys = shifted_keys,
    .clear_screen_by_scroll = false,
};

}  // namespace

const BuildValues& build_values() { return values; }

}  // namespace console::int49
