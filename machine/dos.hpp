// MS-DOS services (INT 21h) of the emulated machine, one typed function per service.
// Services never throw; failures come back as DOS error codes. Paths, names and patterns
// end at their first NUL, as DOS reads them (until_nul in dos_paths.hpp).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "machine/memory.hpp"

namespace machine {

struct Machine;

enum class DosError : std::uint16_t {
  none = 0,
  invalid_function = 1,
  file_not_found = 2,
  path_not_found = 3,
  too_many_open_files = 4,
  access_denied = 5,
  invalid_handle = 6,
  memory_blocks_destroyed = 7,
  insufficient_memory = 8,
  invalid_block = 9,
  invalid_access = 12,
  invalid_drive = 15,
  not_same_device = 17,
  no_more_files = 18,
  write_protected = 19,
  general_failure = 31,
  disk_full = 39,  // DOS 4+ "insufficient disk space": host ENOSPC/EDQUOT on commit or close
};

// The 43-byte record of a directory search (the disk transfer area of 4Eh/4Fh).
// Bytes 0..20 carry the search state; 21 attribute, 22 time, 24 date, 26 size, 30 name.
using SearchRecord = std::array<std::uint8_t, 43>;

enum class OpenMode : std::uint8_t { read = 0, write = 1, read_write = 2 };
enum class SeekOrigin : std::uint8_t { start = 0, current = 1, end = 2 };

struct DosTime {
  std::uint8_t hour = 0, minute = 0, second = 0, hundredths = 0;
};

namespace dos {

// --- memory (paragraphs of 16 bytes) ---
struct AllocResult {
  Segment segment;                      // the block, when error is none
  DosError error = DosError::none;
  std::uint16_t largest_paragraphs = 0;  // with insufficient_memory: largest free block
};
AllocResult allocate_memory(Machine& m, std::uint16_t paragraphs);                 // 48h
DosError free_memory(Machine& m, Segment block);                                   // 49h
AllocResult resize_memory(Machine& m, Segment block, std::uint16_t paragraphs);    // 4Ah
Segment program_segment(const Machine& m);           // the program's own block (its prefix)
std::uint16_t program_needed_paragraphs(const Machine& m);  // prefix + code + 64 KiB data

// --- drives and directories (drive 0 = A) ---
std::uint8_t select_disk(Machine& m, std::uint8_t drive);  // 0Eh: returns number of drives
std::uint8_t current_disk(const Machine& m);               // 19h
DosError change_directory(Machine& m, std::string_view path);  // 3Bh
// 47h: drive 0 = current, 1 = A. `path` gets the directory without drive and leading "\".
DosError get_current_directory(Machine& m, std::uint8_t drive, std::string& path);

// --- directory search (1Ah + 4Eh, 1Ah + 4Fh) ---
DosError find_first(Machine& m, std::string_view pattern, std::uint16_t attribute_mask,
                    SearchRecord& record);
DosError find_next(Machine& m, SearchRecord& record);

// --- files, by handle ---
struct HandleResult {
  std::uint16_t handle = 0;
  DosError error = DosError::none;
};
struct CountResult {
  std::uint16_t count = 0;  // bytes moved; a write shorter than asked means the disk is full
  DosError error = DosError::none;
};
struct SeekResult {
  std::uint32_t position = 0;
  DosError error = DosError::none;
};
HandleResult create_file(Machine& m, std::string_view name, std::uint16_t attribute = 0);  // 3Ch
HandleResult open_file(Machine& m, std::string_view name, OpenMode mode);                  // 3Dh
DosError close_file(Machine& m, std::uint16_t handle);                                     // 3Eh
CountResult read_file(Machine& m, std::uint16_t handle, std::span<std::uint8_t> buffer);    // 3Fh
// 40h; an empty span truncates (or extends) the file at the current position.
CountResult write_file(Machine& m, std::uint16_t handle, std::span<const std::uint8_t> data);
DosError delete_file(Machine& m, std::string_view name);                                   // 41h
SeekResult seek_file(Machine& m, std::uint16_t handle, std::int32_t offset, SeekOrigin from);  // 42h
DosError rename_file(Machine& m, std::string_view from, std::string_view to);              // 56h
// 68h: commit the file to disk (flush and fsync on the host). disk_full when no space.
DosError commit_file(Machine& m, std::uint16_t handle);
// Before the machine waits: every handle's gathered writes given to the host, the due
// directory syncs started (nothing is kept from the host while the program is idle).
void settle_files(Machine& m);
// 60h: the full path "D:\DIR\...\NAME" of `name` (which need not exist), the name upper case
// as given. A symbolic link to a file is followed: the path is its target's, named as a user
// would type it. access_denied for a link that is broken, leads outside the drive or to a
// directory; path_not_found for a missing directory.
DosError true_name(Machine& m, std::string_view name, std::string& path);

// --- character devices, clock, command tail ---
void console_output(Machine& m, std::uint8_t ch);  // 02h; character 7 rings the bell
void printer_output(Machine& m, std::uint8_t ch);  // 05h
// The printed text that follows is UTF-8 (true) or code page 437 (false), for a printer that
// turns the text into characters.
void printer_text_utf8(Machine& m, bool utf8);
bool key_available(Machine& m);                    // 0Bh: a key is waiting, left unread
// 2Fh AX=1680h: gives the time slice away, the screen shown, until a key event arrives or
// `max_ms` pass.
void release_time_slice(Machine& m, int max_ms);
DosTime time_of_day(Machine& m);                   // 2Ch
std::string command_tail(const Machine& m);        // the program prefix's command line, as typed

}  // namespace dos
}  // namespace machine
