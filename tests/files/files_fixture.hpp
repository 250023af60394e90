// Helpers of the whole-editor tests of files/: an editor started on a file, its lines, the
// editor's file format, and host mounts (a small disk, a read-only directory) for the tests
// that need a real file system condition.
#pragma once

#include <sys/mount.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/editor.hpp"
#include "store/edit_buffers.hpp"
#include "tests/support/headless_editor.hpp"

namespace files_test {

using testing_support::EditorOptions;
using testing_support::HeadlessEditor;

// `text` followed by the 1Ah filling of its last 128-byte record.
inline std::string filled(std::string text) {
  text.append((128 - text.size() % 128) % 128, '\x1A');
  return text;
}

// An editor whose command line names `dos_name`; `files` are written (host names relative
// to the root of C:) before it starts. Unless the test gives options, it reads and writes
// files in the exact DOS format (--line-ends dos --charset cp437), which these tests check.
inline std::unique_ptr<HeadlessEditor> editor_on(
    const std::string& dos_name, const std::vector<std::pair<std::string, std::string>>& files,
    EditorOptions options = testing_support::dos_format()) {
  options.command_tail = dos_name;
  auto ed = std::make_unique<HeadlessEditor>(options);
  for (const auto& [name, bytes] : files) ed->write_file(name, bytes);
  return ed;
}

inline std::vector<std::string> lines_of(HeadlessEditor& ed) {
  std::vector<std::string> lines;
  for (int k = 1; k <= ed.editor().buffer().line_count; ++k) {
    lines.push_back(store::line_text(ed.editor(), k));
  }
  return lines;
}

// Replaces the current buffer's text while the editor waits for a key.
inline void set_lines(HeadlessEditor& ed, const std::vector<std::string>& lines) {
  core::Editor& e = ed.editor();
  if (e.buffer().line_count > 0) store::delete_lines(e, 1, e.buffer().line_count);
  store::insert_lines(e, 1, static_cast<int>(lines.size()));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    store::set_line_text(e, static_cast<int>(i) + 1, lines[i]);
  }
}

// A mount for the lifetime of the object; `mounted` is false where mounting is refused
// (no privilege), and the test then skips.
class Mount {
 public:
  // A tmpfs of `size_kb` on `dir`.
  static std::unique_ptr<Mount> small_disk(const std::filesystem::path& dir, int size_kb) {
    std::filesystem::create_directories(dir);
    const std::string options = "size=" + std::to_string(size_kb) + "k";
    const bool ok = ::mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) == 0;
    return std::unique_ptr<Mount>(new Mount(dir, ok));
  }
  // `dir` bound onto itself read-only.
  static std::unique_ptr<Mount> read_only(const std::filesystem::path& dir) {
    bool ok = ::mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) == 0;
    auto mount = std::unique_ptr<Mount>(new Mount(dir, ok));
    mount->mounted = ok && ::mount(nullptr, dir.c_str(), nullptr,
                                   MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    return mount;
  }
  ~Mount() {
    if (bound_) ::umount2(dir_.c_str(), MNT_DETACH);
  }
  Mount(const Mount&) = delete;
  Mount& operator=(const Mount&) = delete;

  bool mounted;

 private:
  Mount(std::filesystem::path dir, bool bound) : mounted(bound), dir_(std::move(dir)), bound_(bound) {}
  std::filesystem::path dir_;
  bool bound_;
};

}  // namespace files_test
