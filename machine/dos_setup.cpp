#include "machine/dos_setup.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "machine/dos.hpp"
#include "machine/dos_paths.hpp"

namespace machine {
namespace fs = std::filesystem;
namespace {

// Low memory, in paragraphs: interrupt table 0000h, BIOS data 0040h, DOS data and kernel
// from 0050h, then the chain of memory control blocks.
constexpr std::uint16_t kernel_segment = 0x0070;
constexpr std::uint16_t first_mcb = 0x0600;          // DOS's own block (buffers, files)
constexpr std::uint16_t dos_block_paragraphs = 0x00FF;
constexpr std::uint16_t environment_mcb = 0x0700;    // the program's environment
constexpr std::uint16_t environment_paragraphs = 0x0010;
constexpr std::uint16_t program_mcb = environment_mcb + 1 + environment_paragraphs;
constexpr std::uint16_t program_psp = program_mcb + 1;
constexpr std::uint16_t owner_dos = 0x0008;
constexpr LinearAddress iret_in_bios = 0xFFF53;      // F000:FF53, an IRET every vector can use
constexpr std::size_t command_tail_limit = 126;       // bytes 81h..FEh, then CR

void write_bytes(Memory& mem, LinearAddress at, std::string_view bytes) {
  for (char c : bytes) mem.write8(at++, static_cast<std::uint8_t>(c));
}

void write_mcb(Memory& mem, std::uint16_t mcb, char kind, std::uint16_t owner,
               std::uint16_t size, std::string_view name) {
  LinearAddress a = Segment{mcb}.linear();
  mem.write8(a, static_cast<std::uint8_t>(kind));
  mem.write16(a + 1, owner);
  mem.write16(a + 3, size);
  write_bytes(mem, a + 8, name.substr(0, 8));
}

// Every vector points at an IRET: in the BIOS for the hardware and BIOS interrupts, in the
// kernel area for the DOS ones (20h-2Fh).
void lay_out_vectors(Memory& mem) {
  mem.write8(iret_in_bios, 0xCF);
  mem.write8(Segment{kernel_segment}.linear(), 0xCF);
  for (LinearAddress v = 0; v < 256; ++v) {
    bool dos_vector = v >= 0x20 && v <= 0x2F;
    mem.write16(v * 4, dos_vector ? 0x0000 : 0xFF53);
    mem.write16(v * 4 + 2, dos_vector ? kernel_segment : 0xF000);
  }
}

// The top of conventional memory in paragraphs: the configured size, at least 64 KiB and at
// most up to the machine's video memory.
std::uint16_t memory_top(const MachineConfig& config) {
  std::uint32_t video = config.kind == MachineKind::int49 ? 0xDE00 : config.mono ? 0xB000 : 0xB800;
  std::uint32_t wanted = config.memory_kb * 64;
  return static_cast<std::uint16_t>(std::clamp<std::uint32_t>(wanted, 0x1000, video));
}

void write_environment(Memory& mem, char drive_letter) {
  std::string d(1, drive_letter);
  std::string env = "COMSPEC=" + d + ":\\COMMAND.COM" + '\0' + "PATH=" + d + ":\\" + '\0' + '\0';
  env += std::string("\x01\x00", 2) + d + ":\\MERIVEX.EXE" + '\0';
  write_bytes(mem, Segment{environment_mcb + 1}.linear(), env);
}

// The program's prefix: INT 20h at 0, the top of memory at 2, the environment at 2Ch, the
// INT 21h far-call entry at 50h, blank file control blocks, the command tail at 80h.
void write_prefix(Memory& mem, std::uint16_t top, const std::string& tail) {
  LinearAddress p = Segment{program_psp}.linear();
  write_bytes(mem, p, "\xCD\x20");
  mem.write16(p + 0x02, top);
  mem.write16(p + 0x2C, environment_mcb + 1);
  write_bytes(mem, p + 0x50, "\xCD\x21\xCB");
  write_bytes(mem, p + 0x5D, std::string(11, ' '));
  write_bytes(mem, p + 0x6D, std::string(11, ' '));
  // DOS hands the tail over with the blank that followed the program name.
  std::string typed = tail.empty() || tail.front() == ' ' ? tail : " " + tail;
  typed.resize(std::min(typed.size(), command_tail_limit));
  mem.write8(p + 0x80, static_cast<std::uint8_t>(typed.size()));
  write_bytes(mem, p + 0x81, typed + '\r');
}

char upper_letter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

fs::path existing_directory(const DriveMapping& drive) {
  std::error_code ec;
  fs::path root = fs::canonical(drive.host_root, ec);
  if (ec || !fs::is_directory(root, ec))
    throw std::runtime_error("drive " + std::string(1, drive.letter) + ": maps to " +
                             drive.host_root + ", which is not an existing directory");
  return root;
}

// The current directory of the current drive: the host directory when it lies inside the
// drive, else the drive's root.
std::vector<std::string> start_directory(const MachineConfig& config, const fs::path& root,
                                         ListingCache& listings) {
  if (config.current_host_directory.empty()) return {};
  std::error_code ec;
  fs::path dir = fs::canonical(config.current_host_directory, ec);
  if (ec || !is_inside(dir, root)) return {};
  return dos_names_of_host_directory(dir, root, &listings).value_or(std::vector<std::string>{});
}

}  // namespace

void lay_out_memory(Machine& m) {
  Memory& mem = m.memory;
  std::uint16_t top = memory_top(m.config);
  lay_out_vectors(mem);
  mem.write16(0x413, static_cast<std::uint16_t>(top / 64));  // BIOS data: memory size in KiB
  write_mcb(mem, first_mcb, 'M', owner_dos, dos_block_paragraphs, "SD");
  write_mcb(mem, environment_mcb, 'M', program_psp, environment_paragraphs, "");
  write_mcb(mem, program_mcb, 'Z', program_psp, static_cast<std::uint16_t>(top - program_psp),
            "MERIVEX");
  write_environment(mem, static_cast<char>('A' + m.dos.current_drive));
  write_prefix(mem, top, m.config.command_tail);
  m.dos.first_mcb = Segment{first_mcb};
  m.dos.memory_top = top;
  m.dos.program_psp = Segment{program_psp};
}

void set_up_drives(Machine& m) {
  std::vector<DriveMapping> drives = m.config.drives;
  if (drives.empty()) drives.push_back({'C', "/"});
  for (DriveMapping& d : drives) {
    d.letter = upper_letter(d.letter);
    if (d.letter < 'A' || d.letter > 'Z')
      throw std::runtime_error("drive letter " + std::string(1, d.letter) + " is not A..Z");
    DriveState& drive = m.dos.drives[d.letter - 'A'];
    drive.mapped = true;
    drive.host_root = existing_directory(d);
  }
  char current = upper_letter(m.config.current_drive);
  if (current < 'A' || current > 'Z' || !m.dos.drives[current - 'A'].mapped)
    throw std::runtime_error("current drive " + std::string(1, current) + ": is not mapped");
  m.dos.current_drive = m.dos.startup_drive = static_cast<std::uint8_t>(current - 'A');
  DriveState& drive = m.dos.drives[m.dos.current_drive];
  drive.current = start_directory(m.config, drive.host_root, m.dos.listings);
  m.dos.settings_host_file = m.config.settings_host_file;
}

std::unique_ptr<Machine> build_dos_machine(MachineConfig config, HostPorts ports) {
  auto m = std::make_unique<Machine>();
  m->config = std::move(config);
  m->ports = ports;
  set_up_drives(*m);
  lay_out_memory(*m);
  return m;
}

namespace dos {

std::string command_tail(const Machine& m) {
  LinearAddress tail = m.dos.program_psp.linear() + 0x80;
  std::string text;
  for (std::uint8_t i = 0; i < m.memory.read8(tail); ++i)
    text += static_cast<char>(m.memory.read8(tail + 1 + i));
  return text;
}

}  // namespace dos
}  // namespace machine
