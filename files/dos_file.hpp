// The one open file of the editor: opening, closing and failing through the DOS services, with
// `e.open_file` kept so that the error handler can close what an error left open.
#pragma once

#include <cstdint>
#include <string>

#include "core/editor.hpp"
#include "files/text_format.hpp"
#include "machine/dos.hpp"

namespace files {

// The run-time error code that stands for a refusal of the system.
const char* error_code_for(machine::DosError error);
// Raises the run-time error for `error` (never for DosError::none).
[[noreturn]] void raise_dos_error(machine::DosError error);

// Open or create `name` in the current directory; raise on refusal.
std::uint16_t open_tracked(core::Editor& e, const std::string& name, machine::OpenMode mode);
std::uint16_t create_tracked(core::Editor& e, const std::string& name);
// Flushes the open file to the disk and closes it: none, disk_full, or raises for any other
// failure. The file counts as closed afterwards in every case.
machine::DosError commit_and_close(core::Editor& e);
// Closes the open file, if any, ignoring failures (for the clean-up after a failure).
void close_quietly(core::Editor& e);

// Length of the open file in bytes; the position is left at the start.
std::uint32_t tracked_file_length(core::Editor& e);
// The file exists in the current directory (readable or not).
bool file_exists(core::Editor& e, const std::string& name);

// A reader and a writer over the open file. A short write is a full disk; any other failure
// raises.
LineReader::Source tracked_source(core::Editor& e);
RecordWriter::Sink tracked_sink(core::Editor& e);
// Cuts (or extends) the open file at the current position; false when the disk is full.
bool truncate_tracked(core::Editor& e);
void seek_tracked(core::Editor& e, std::uint32_t offset);

// "OUT OF DISK SPACE", and the key that acknowledges it.
void report_disk_full(core::Editor& e);

}  // namespace files
