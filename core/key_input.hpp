// Key input: read_key with the extended-key table and the key recorder; waiting.
#pragma once

#include "core/editor.hpp"

namespace core {

// Reads one key (from a playback or the console), recording it when a recording is made.
// Sets e.keys.text, e.keys.code, e.keys.shift_held.
void read_key(Editor& e);

// The n-th "."-separated field of a recording as a number; -1 when there are fewer fields.
int recording_word_at(const std::string& recording, int n);

// Waits n whole seconds of the time of day, or until a key is waiting (left unread).
void wait_seconds(Editor& e, int n);
// A key is waiting at the console (left unread).
bool key_waiting(Editor& e);
// Writes the bell (character 7) to the console.
void sound_bell(Editor& e);

// Commands 62 (F1..F10) and 63 (Shift + F1..F10).
void function_key_command(Editor& e);
void erase_recording_command(Editor& e);
// Ends the recording being made, as its F-key does: drops the "." after the last word,
// writes the settings file and redraws the status line.
void end_recording(Editor& e);

}  // namespace core
