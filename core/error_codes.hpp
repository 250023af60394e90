// Every run-time error code in one place, with what it means.
// The line store's three are fixed; the others are this editor's own.
#pragma once

namespace core::error_code {

inline constexpr const char* array_missing = "AM";     // line store: array number above 32, or never dimensioned
inline constexpr const char* bound_exceeded = "AB";    // line store: index above the array's bound
inline constexpr const char* out_of_memory = "om";     // line store: no free block large enough
inline constexpr const char* text_too_long = "ST";     // a text would grow beyond 32767 characters
inline constexpr const char* line_too_long = "LL";     // a file's line longer than 32767 characters (loaded in pieces)
inline constexpr const char* text_after_end = "EZ";    // a file holds more than 1Ah filling after its end mark
inline constexpr const char* end_of_file = "EF";       // a file ended before the text that was expected
inline constexpr const char* access_denied = "AD";     // the system refused to open, create, delete or rename a file
inline constexpr const char* file_missing = "FN";      // a file or directory vanished between check and use
inline constexpr const char* file_io = "IO";           // any other failure of reading or writing a file
inline constexpr const char* no_character = "CH";     // a line holds a character that the file it goes to cannot hold
inline constexpr const char* too_many_files = "TF";    // the system has no file handle left

}  // namespace core::error_code
