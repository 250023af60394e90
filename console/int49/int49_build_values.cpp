#include "console/int49/int49_build_values.hpp"

#include <array>

namespace console::int49 {
namespace {

// first scan, last scan, key code, side effect; tested in this order
constexpr std::array<ExtendedKey, 17> extended_keys{{
    {0x48, 0x48, 1, KeySideEffect::none},               // Up
    {0x50, 0x50, 2, KeySideEffect::none},               // Down
    {0x88, 0x88, 3, KeySideEffect::none},               // Page up key
    {0x89, 0x89, 4, KeySideEffect::none},               // Page down key
    {0x4D, 0x4D, 5, KeySideEffect::none},               // Right
    {0x4B, 0x4B, 6, KeySideEffect::none},               // Left
    {0x74, 0x74, 16, KeySideEffect::force_shift_held},  // Ctrl-Right
    {0x73, 0x73, 16, KeySideEffect::cursor_column_one}, // Ctrl-Left
    {0x8A, 0x8A, 24, KeySideEffect::none},              // Word right key
    {0x8B, 0x8B, 18, KeySideEffect::none},              // Word left key
    {0x52, 0x52, 60, KeySideEffect::none},              // Ins
    {0x53, 0x53, 36, KeySideEffect::none},              // Del
    {0x38, 0x38, 43, KeySideEffect::none},              // Kill line key
    {0x47, 0x47, 34, KeySideEffect::none},              // Home
    {0x86, 0x86, 37, KeySideEffect::none},              // End key
    {0x3B, 0x44, 62, KeySideEffect::none},              // F1..F10
    {0x54, 0x5D, 63, KeySideEffect::none},              // Shift + F1..F10
}};

// character typed with a shift key held, key code: only RETURN; the keypad digits are typed
constexpr std::array<ShiftedKey, 1> shifted_keys{{
    {13, 61},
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
