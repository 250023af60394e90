// A compiled terminfo entry: a header of six 16-bit little-endian numbers (magic, sizes of the
// names, booleans, numbers, strings and string table), the names, one byte per boolean, a pad
// byte to an even offset, then the numbers: 16-bit with magic 0432, 32-bit with magic 01036.
// `colors` is number 13.
#include "host/terminal_colours.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace host {
namespace {

constexpr int legacy_magic = 0432, wide_magic = 01036;
constexpr int colors_number = 13;

int little_endian(std::string_view bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
  if (size == 2 && value == 0xFFFF) return -1;  // absent (or cancelled)
  return value > 0x7FFFFFFF ? -1 : static_cast<int>(value);
}

constexpr std::size_t largest_entry = 64 * 1024;  // compiled entries are at most 32 KiB

// Appends what is left to read of `fd` to `out`: false on an error, or once `out` would hold
// more than `limit` bytes.
bool read_to_end(int fd, std::string& out, std::size_t limit) {
  char chunk[4096];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n == 0) return true;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || out.size() + static_cast<std::size_t>(n) > limit) return false;
    out.append(chunk, static_cast<std::size_t>(n));
  }
}

// Read with plain descriptors: a file stream would set up the C++ locales, which costs a
// start more than the rest of its terminal set-up. Only a regular file is read, so a name
// that leads to a pipe or a device cannot hold the start-up up.
bool read_file(const std::string& path, std::string& out) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  out.clear();
  const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && read_to_end(fd, out, largest_entry);
  ::close(fd);
  return ok;
}

std::vector<std::string> terminfo_directories() {
  std::vector<std::string> dirs;
  if (const char* t = std::getenv("TERMINFO"); t != nullptr && *t != '\0') dirs.emplace_back(t);
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    dirs.push_back(std::string(home) + "/.terminfo");
  }
  const std::vector<std::string> system = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};
  if (const char* list = std::getenv("TERMINFO_DIRS"); list != nullptr) {
    std::string_view rest = list;
    while (true) {  // an empty element stands for the system's directories
      const std::size_t colon = rest.find(':');
      const std::string_view dir = rest.substr(0, colon);
      if (dir.empty()) dirs.insert(dirs.end(), system.begin(), system.end());
      else dirs.emplace_back(dir);
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  dirs.insert(dirs.end(), system.begin(), system.end());
  return dirs;
}

}  // namespace

int terminfo_colours(std::string_view compiled) {
  constexpr std::size_t header = 12;
  if (compiled.size() < header) return -1;
  const int magic = little_endian(compiled, 0, 2);
  if (magic != legacy_magic && magic != wide_magic) return -1;
  const int names = little_endian(compiled, 2, 2), booleans = little_endian(compiled, 4, 2);
  const int numbers = little_endian(compiled, 6, 2);
  if (names < 0 || booleans < 0 || numbers <= colors_number) return -1;
  std::size_t at = header + static_cast<std::size_t>(names) + static_cast<std::size_t>(booleans);
  at += at % 2;
  const int size = magic == wide_magic ? 4 : 2;
  at += static_cast<std::size_t>(colors_number * size);
  if (at + static_cast<std::size_t>(size) > compiled.size()) return -1;
  return little_endian(compiled, at, size);
}

int terminfo_colours_of(const std::string& term) {
  if (term.empty() || term.find('/') != std::string::npos || term[0] == '.') return -1;
  static const char hex[] = "0123456789abcdef";
  const auto first = static_cast<unsigned char>(term[0]);
  const std::string letter(1, term[0]), code{hex[first >> 4], hex[first & 15]};
  std::string compiled;
  for (const std::string& dir : terminfo_directories()) {
    for (const std::string& sub : {letter, code}) {  // "x/xterm", or "78/xterm" on some systems
      if (read_file(dir + "/" + sub + "/" + term, compiled) && !compiled.empty()) return terminfo_colours(compiled);
    }
  }
  return -1;
}

ColourMode guess_colour_mode(const char* colorterm, const char* term,
                             const std::function<int()>& terminfo_colours) {
  const std::string_view ct = colorterm != nullptr ? colorterm : "";
  if (ct == "truecolor" || ct == "24bit") return ColourMode::true_colour;
  const bool named = term != nullptr && std::string_view(term).find("256col") != std::string_view::npos;
  return named || terminfo_colours() >= 256 ? ColourMode::indexed256 : ColourMode::indexed16;
}

}  // namespace host
