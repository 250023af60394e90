#include "console/pc/pc_build_values.hpp"

#include <array>

namespace console::pc {
namespace {

// first scan, last scan, key code, side effect
constexpr std::array<ExtendedKey, 14> extended_keys{{
    {0x48, 0x48, 1, KeySideEffect::none},               // Up
    {0x50, 0x50, 2, KeySideEffect::none},               // Down
    {0x49, 0x49, 3, KeySideEffect::none},               // PgUp
    {0x51, 0x51, 4, KeySideEffect::none},               // PgDn
    {0x4D, 0x4D, 5, KeySideEffect::none},               // Right
    {0x4B, 0x4B, 6, KeySideEffect::none},               // Left
    {0x74, 0x74, 16, KeySideEffect::force_shift_held},  // Ctrl-Right
    {0x73, 0x73, 16, KeySideEffect::cursor_column_one}, // Ctrl-Left
    {0x52, 0x52, 60, KeySideEffect::none},              // Ins
    {0x53, 0x53, 36, KeySideEffect::none},              // Del
    {0x47, 0x47, 34, KeySideEffect::none},              // Home
    {0x4F, 0x4F, 37, KeySideEffect::none},              // End
    {0x3B, 0x44, 62, KeySideEffect::none},              // F1..F10
    {0x54, 0x5D, 63, KeySideEffect::none},              // Shift + F1..F10
}};

// character typed with a shift key held, key code; tested in this order
constexpr std::array<ShiftedKey, 7> shifted_keys{{
    {'8', 3}, {'2', 4}, {'6', 24}, {'4', 18}, {'7', 37}, {'.', 43}, {13, 61},
}};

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

const BuildValues& build_values() { return values; }

}  // namespace console::pc
