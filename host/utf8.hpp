// Reading UTF-8 text one character at a time, strictly.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace host {

// The character of the UTF-8 sequence at `at`, with `at` moved past it; nothing (and `at`
// unchanged) for an invalid sequence: a stray or missing continuation byte, an overlong form,
// a surrogate, or a value above 10FFFFh. `at` must lie inside `text`.
std::optional<char32_t> next_utf8_character(std::string_view text, std::size_t& at);

}  // namespace host
