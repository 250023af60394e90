#include "core/key_input.hpp"

#include <algorithm>
#include <cstdint>
#include <string>

#include "console/command_codes.hpp"
#include "core/error_codes.hpp"
#include "core/run_error.hpp"

namespace core {
namespace {

constexpr int indicator_cell = 68;  // row 0, column 68
constexpr int indicator_width = 12;

// "<Fk> - n" and five blanks, cut to the indicator's width.
void show_recording_indicator(Editor& e) {
  std::string text = "<F" + std::to_string(e.recorder.recorder_key) + "> - " +
                     std::to_string(e.recorder.recorded_count) + "     ";
  text.resize(indicator_width, ' ');
  e.console.put_text(reinterpret_cast<const std::uint8_t*>(text.data()), indicator_width,
                     indicator_cell, e.build.status_attribute);
}

// The next key word: from the playing recording, else from the keyboard.
std::uint16_t next_key_word(Editor& e) {
  Recorder& r = e.recorder;
  e.keys.played = !r.playback_text.empty();
  if (!e.keys.played) return e.console.get_key();
  const int word = recording_word_at(r.playback_text, r.playback_position);
  ++r.playback_position;
  if (recording_word_at(r.playback_text, r.playback_position) == -1) r.playback_text.clear();
  return static_cast<std::uint16_t>(word);
}

void look_up_extended_key(Editor& e, int scan) {
  for (const console::ExtendedKey& row : e.build.extended_keys) {
    if (scan < row.first_scan || scan > row.last_scan) continue;
    e.keys.code = row.key_code;
    if (row.effect == console::KeySideEffect::force_shift_held) e.keys.shift_held = true;
    if (row.effect == console::KeySideEffect::cursor_column_one) e.buffer().cursor_column = 1;
    return;
  }
}

// Appends the word as a signed decimal and "."; a recording may not pass the text limit.
// The word that would pass it ends the recording, as its F-key would, with the words before
// it kept, and raises the error once: the keys after it are no longer recorded and act.
void record_word(Editor& e, std::uint16_t word) {
  std::string& recording = e.recorder.recordings[e.recorder.recorder_key];
  const std::string field = std::to_string(static_cast<std::int16_t>(word)) + ".";
  if (recording.size() + field.size() > static_cast<std::size_t>(max_text_length)) {
    end_recording(e);
    raise_error(error_code::text_too_long);
  }
  recording += field;
  ++e.recorder.recorded_count;
}

bool apply_shifted_key(Editor& e) {
  if (!e.keys.shift_held) return false;
  for (const console::ShiftedKey& row : e.build.shifted_keys) {
    if (e.keys.raw_character != row.character) continue;
    e.keys.code = row.key_code;
    return true;
  }
  return false;
}

// Field text to number: an optional sign and at least one digit, nothing else; the value
// saturates to the 16-bit range. Any other text (empty included) is 0. Only a hand-edited
// settings file holds such fields.
int field_value(const std::string& text, std::size_t begin, std::size_t end) {
  bool negative = false;
  if (begin < end && (text[begin] == '-' || text[begin] == '+')) {
    negative = text[begin] == '-';
    ++begin;
  }
  if (begin == end) return 0;
  long value = 0;
  for (std::size_t i = begin; i < end; ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
    value = std::min(value * 10 + (text[i] - '0'), 32768L);
  }
  if (negative) return static_cast<int>(-value);
  return static_cast<int>(std::min(value, 32767L));
}

}  // namespace

void read_key(Editor& e) {
  e.keys.text.clear();
  e.keys.raw_character = 0;
  e.keys.code = 0;
  if (e.recorder.recording_key > 0) show_recording_indicator(e);
  const std::uint16_t word = next_key_word(e);
  // The shift state is the keyboard's at this moment, also during a playback.
  e.keys.shift_held = e.console.shift_key_down();
  const int scan = word >> 8;
  const int character = word & 0xFF;
  e.keys.raw_character = character == 0 ? scan : character;
  if (character == 0) look_up_extended_key(e, scan);
  if (e.recorder.recording_key > 0 && e.keys.code != console::command::function_key &&
      e.keys.code != console::command::erase_recording) {
    record_word(e, word);
  }
  if (e.keys.code == 0) e.keys.text = std::string(1, static_cast<char>(e.keys.raw_character));
  if (apply_shifted_key(e)) return;
  // ^A..^Z
  if (e.keys.raw_character >= 1 && e.keys.raw_character <= 26) {
    e.keys.code = console::command::first_control + e.keys.raw_character - 1;
  }
}

int recording_word_at(const std::string& recording, int n) {
  std::size_t begin = 0;
  for (int dots = 0; dots < n - 1; ++dots) {
    const std::size_t dot = recording.find('.', begin);
    if (dot == std::string::npos) return -1;
    begin = dot + 1;
  }
  std::size_t end = recording.find('.', begin);
  if (end == std::string::npos) end = recording.size();
  return field_value(recording, begin, end);
}

}  // namespace core
