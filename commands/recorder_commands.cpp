// Commands 62 and 63: the function keys that record, play and erase key recordings.
#include "core/key_input.hpp"
#include "core/settings_file.hpp"
#include "screen/screen.hpp"

namespace core {
namespace {

constexpr int first_function_scan = 0x3B;        // F1
constexpr int first_shift_function_scan = 0x54;  // Shift + F1

void start_recording_or_playback(Editor& e, int k) {
  e.recorder.recorder_key = k;
  if (e.recorder.recordings[k].empty()) {
    e.recorder.recorded_count = 1;
    e.recorder.recording_key = k;  // the indicator appears with the next key
    return;
  }
  e.recorder.playback_position = 1;
  e.recorder.playback_text = e.recorder.recordings[k];
}

}  // namespace

void end_recording(Editor& e) {
  std::string& recording = e.recorder.recordings[e.recorder.recording_key];
  if (!recording.empty()) recording.pop_back();  // the "." after the last word
  e.recorder.recording_key = 0;
  write_settings_file(e);
  screen::show_status(e);
}

// A function key that came from a playback does nothing: the editor never records one, and
// letting a hand-edited recording start a playback could replay itself for ever.
void function_key_command(Editor& e) {
  const int k = e.keys.raw_character - first_function_scan + 1;
  if (e.keys.played || k < 1 || k > 10) return;
  if (e.recorder.recording_key == 0) start_recording_or_playback(e, k);
  else if (k == e.recorder.recording_key) end_recording(e);
}

// Empties the recording in memory only; the file keeps it until the next recording ends.
void erase_recording_command(Editor& e) {
  const int k = e.keys.raw_character - first_shift_function_scan + 1;
  if (k < 1 || k > 10) return;
  e.recorder.recordings[k].clear();
}

}  // namespace core
