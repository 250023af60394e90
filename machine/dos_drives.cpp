// Drives and current directories (0Eh, 19h, 3Bh, 47h). Each drive keeps its own current
// directory as DOS names from its root; paths are resolved against the host anew each time.
#include <algorithm>

#include "machine/dos.hpp"
#include "machine/dos_paths.hpp"
#include "machine/machine.hpp"

namespace machine::dos {
namespace {

constexpr std::uint8_t fewest_drive_letters = 5;  // DOS reports at least A..E

}  // namespace

std::uint8_t select_disk(Machine& m, std::uint8_t drive) {
  if (drive < m.dos.drives.size() && m.dos.drives[drive].mapped) m.dos.current_drive = drive;
  std::uint8_t last = 0;
  for (std::uint8_t d = 0; d < m.dos.drives.size(); ++d)
    if (m.dos.drives[d].mapped) last = static_cast<std::uint8_t>(d + 1);
  return std::max(fewest_drive_letters, last);
}

std::uint8_t current_disk(const Machine& m) { return m.dos.current_drive; }

DosError change_directory(Machine& m, std::string_view path) {
  if (until_nul(path).empty()) return DosError::path_not_found;
  DirLocation at;
  if (DosError e = locate_directory(m, path, at); e != DosError::none) return e;
  m.dos.drives[at.drive].current = std::move(at.dos_dir);
  return DosError::none;
}

DosError get_current_directory(Machine& m, std::uint8_t drive, std::string& path) {
  std::uint8_t index = drive == 0 ? m.dos.current_drive : static_cast<std::uint8_t>(drive - 1);
  if (index >= m.dos.drives.size() || !m.dos.drives[index].mapped)
    return DosError::invalid_drive;
  path.clear();
  for (const std::string& name : m.dos.drives[index].current) {
    if (!path.empty()) path += '\\';
    path += name;
  }
  return DosError::none;
}

}  // namespace machine::dos
