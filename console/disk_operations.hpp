// The four MS-DOS operations of the console backend, the same on both machines, and the
// base class of both backends that provides them.
#pragma once

#include <cstdint>
#include <string>

#include "console/console.hpp"
#include "machine/dos.hpp"

namespace console {

inline std::int16_t code_of(machine::DosError error) { return static_cast<std::int16_t>(error); }

// Drive 99 asks for the current drive (0 = A); any other number selects that drive and returns
// the number of drives. An invalid drive leaves the current one as it is.
inline std::int16_t select_disk(machine::Machine& m, std::int16_t drive) {
  if (drive == 99) return machine::dos::current_disk(m);
  return machine::dos::select_disk(m, static_cast<std::uint8_t>(drive));
}

// get_flag 0 changes directory (3Bh). Otherwise reads the directory of `drive`, counted as DOS
// function 47h counts drives (0 = current, 1 = A), without drive letter and leading "\".
inline std::int16_t change_or_get_directory(machine::Machine& m, std::string& path_buffer,
                                            std::int16_t drive, std::int16_t get_flag) {
  if (get_flag == 0) return code_of(machine::dos::change_directory(m, path_buffer));
  std::string path;
  const machine::DosError error =
      machine::dos::get_current_directory(m, static_cast<std::uint8_t>(drive), path);
  if (error != machine::DosError::none) return code_of(error);
  if (!path.empty() && path.front() == '\\') path.erase(0, 1);
  path_buffer = path;
  return 0;
}

inline std::int16_t find_first(machine::Machine& m, const std::string& pattern,
                               std::uint16_t attribute_mask, machine::SearchRecord& record) {
  return code_of(machine::dos::find_first(m, pattern, attribute_mask, record));
}

inline std::int16_t find_next(machine::Machine& m, machine::SearchRecord& record) {
  return code_of(machine::dos::find_next(m, record));
}

// A console on an emulated machine: the four disk operations, which both machines share.
class DosConsole : public Console {
 public:
  explicit DosConsole(machine::Machine& m) : m_(m) {}

  std::int16_t select_disk(std::int16_t drive) override { return console::select_disk(m_, drive); }
  std::int16_t change_or_get_directory(std::string& path_buffer, std::int16_t drive,
                                       std::int16_t get_flag) override {
    return console::change_or_get_directory(m_, path_buffer, drive, get_flag);
  }
  std::int16_t find_first(const std::string& pattern, std::uint16_t attribute_mask,
                          machine::SearchRecord& record) override {
    return console::find_first(m_, pattern, attribute_mask, record);
  }
  std::int16_t find_next(machine::SearchRecord& record) override {
    return console::find_next(m_, record);
  }

 protected:
  machine::Machine& m_;
};

}  // namespace console
