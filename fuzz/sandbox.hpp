// A temporary directory for one fuzz target's files, removed with the object. It lies in
// /dev/shm when that can be written: directory operations on a disk file system wait for its
// journal, which made file-touching targets ten times slower.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/fuzz_target.hpp"

namespace fuzz {

class TemporaryDirectory {
 public:
  TemporaryDirectory() {
    namespace fs = std::filesystem;
    const fs::path parent = ::access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (parent / "merivex-fuzz-XXXXXX").string();
    check(::mkdtemp(pattern.data()) != nullptr, "temporary directory");
    root_ = pattern;
  }
  ~TemporaryDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

  const std::filesystem::path& root() const { return root_; }
  void put(const std::string& relative, const std::string& bytes) const {
    std::ofstream(root_ / relative, std::ios::binary) << bytes;
  }

 private:
  std::filesystem::path root_;
};

}  // namespace fuzz
