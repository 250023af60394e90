// The settings file MERIVEX.FNC: the ten key recordings F1..F10, one line each, CR LF after
// every line, the last 128-byte record filled with 1Ah. It lives in the root directory of the
// start-up drive.
#pragma once

#include <string>

#include "core/editor.hpp"

namespace core {

inline constexpr const char* settings_file_name = "MERIVEX.FNC";

// Reads the file from the current directory into e.recorder.recordings 1..10. A missing or
// empty file leaves every recording empty; a file that ends before its tenth line leaves the
// missing ones empty. Raises a file error when the file exists but cannot be opened or read.
void read_settings_file(Editor& e);

// Writes all ten recordings to the root of e.startup.disk and puts the current drive and
// directory back afterwards, also when the write fails (the error is then raised).
void write_settings_file(Editor& e);

// The file's bytes for the ten recordings (lines, then the 1Ah filling).
std::string settings_file_bytes(const Editor& e);

}  // namespace core
