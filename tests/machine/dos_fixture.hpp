// A DOS machine on temporary host directories, for the machine's DOS tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <sstream>
#include <string>

#include "machine/dos.hpp"
#include "machine/dos_setup.hpp"
#include "machine/machine.hpp"

namespace dos_testing {

namespace fs = std::filesystem;

class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "merivex-dos-XXXXXX").string();
    path_ = fs::path(mkdtemp(pattern.data()));
  }
  ~TempDir() {
    std::error_code ec;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }
 private:
  fs::path path_;
};

inline void write_host(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// The bytes of `s`, as the DOS services take them.
inline std::span<const std::uint8_t> bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

inline std::string read_host(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Drive C: is `root`, current directory `cwd` (empty: the root); no BIOS needed.
inline std::unique_ptr<machine::Machine> dos_machine(const fs::path& root,
                                                     const fs::path& cwd = {},
                                                     machine::MachineConfig config = {}) {
  config.drives.insert(config.drives.begin(), {'C', root.string()});
  config.current_drive = 'C';
  config.current_host_directory = cwd.string();
  return machine::build_dos_machine(std::move(config), {});
}

}  // namespace dos_testing
