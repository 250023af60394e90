// File names with drive and directory, the current directory, and the directory search.
#pragma once

#include <string>

#include "core/editor.hpp"

namespace core {

// Analyses [d:][\dir\...\]file; op_result 0 = usable (drive and directory now the file's,
// logged_disk and path of the current buffer set), 1 = not usable (nothing changed).
std::string split_file_name(core::Editor& e, const std::string& name);
// Changes the current directory of the current drive; op_result = DOS error (0, 3).
void change_directory(core::Editor& e, const std::string& path);
// "\" + the current directory of the current drive.
std::string current_directory(core::Editor& e);
// Selects a drive (0 = A) / asks the current one.
void select_drive(core::Editor& e, int drive);
int current_drive(core::Editor& e);
// Directory search into e.menu.search_record: 0 = found, else the DOS error code.
int start_directory_search(core::Editor& e, const std::string& pattern);
int continue_directory_search(core::Editor& e);
// backup name of a bare file name: up to the first "." + ".BAK".
std::string backup_name_of(const std::string& file_name);

}  // namespace core
