/*
 * Supplies the PC build's key tables, screen attributes and texts as one constant record. The key
 * reader in core searches extended_keys by scan code when a key word has character 0, then, with a
 * shift held, shifted_keys by character; in both the first matching row wins. A shifted match
 * comes before the control-letter rule, so Shift with character 13 gives break_line, not the code
 * of ^M.
 */
#include "console/pc/pc_build_values.hpp"

#include <array>

#include "console/command_codes.hpp"

namespace console::pc {
namespace {

// first scan, last scan, key code, side effect
constexpr std::array<ExtendedKey, 14> extended_keys{{
    {0x48, 0x48, command::cursor_up, KeySideEffect::none},              // Up
    {0x50, 0x50, command::cursor_down, KeySideEffect::none},            // Down
    {0x49, 0x49, command::page_up, KeySideEffect::none},                // PgUp
    {0x51, 0x51, command::page_down, KeySideEffect::none},              // PgDn
    {0x4D, 0x4D, command::cursor_right, KeySideEffect::none},           // Right
    {0x4B, 0x4B, command::cursor_left, KeySideEffect::none},            // Left
    {0x74, 0x74, command::line_ends, KeySideEffect::force_shift_held},  // Ctrl-Right
    {0x73, 0x73, command::line_ends, KeySideEffect::cursor_column_one}, // Ctrl-Left
    {0x52, 0x52, command::insert_switch, KeySideEffect::none},          // Ins
    {0x53, 0x53, command::delete_character, KeySideEffect::none},       // Del
    {0x47, 0x47, command::beginning, KeySideEffect::none},              // Home
    {0x4F, 0x4F, command::end, KeySideEffect::none},                    // End
    {0x3B, 0x44, command::function_key, KeySideEffect::none},           // F1..F10
    {0x54, 0x5D, command::erase_recording, KeySideEffect::none},        // Shift + F1..F10
}};

// character typed with a shift key held, key code; tested in this order
constexpr std::array<ShiftedKey, 7> shifted_keys{{
    {'8', command::page_up},
    {'2', command::page_down},
    {'6', command::right_word},
    {'4', command::left_word},
    {'7', command::end},
    {'.', command::kill_line},
    {13, command::break_line},
}};

// The initialisers must keep the order in which BuildValues declares its members. In video mode 7
// the PC console's text writes reduce these attributes: 24h becomes 70h, 02h and 04h become 07h.
constexpr BuildValues values{
    .program_name = "merivex-pc",
    .version_text = "VERSION 1.11",
    .status_attribute = 0x24,
    .list_attribute = 0x02,
    .block_attribute = 0x0F,
    .text_attribute = 0x07,
    .alert_attribute = 0x04,
    .column_field_width = 3,
    .before_mode = "   MODE: ",
    .extended_keys = extended_keys,
    .shifted_keys = shifted_keys,
    .clear_screen_by_scroll = true,
};

}  // namespace

// The record has static storage, so a caller such as Editor can keep the reference for the whole
// run.
const BuildValues& build_values() { return values; }

}  // namespace console::pc
