/*
 * Loads the ten key recordings from disk into memory and writes them back. Reading passes the
 * bytes in chunks to a collector that cuts them into lines and stores them as recordings 1 to 10;
 * writing builds the whole text first, then sends it out in parts. Both directions keep the handle
 * in e.open_file while they work and turn DOS failures into raised error codes. Writing also moves
 * to another drive and directory for a while, and a scope object undoes that move.
 */
#include "core/settings_file.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "core/error_codes.hpp"
#include "core/run_error.hpp"
#include "core/paths.hpp"
#include "machine/dos.hpp"

namespace core {
namespace {

namespace dos = machine::dos;
using machine::DosError;

constexpr int recording_count = 10;
constexpr std::size_t record_bytes = 128;
constexpr char end_of_file = 0x1A;
constexpr std::size_t read_chunk = 2048;

// Never returns. Write protection is reported as access denied, and a code without a case of its
// own ends as file_io.
[[noreturn]] void raise_dos_error(DosError error) {
  if (error == DosError::too_many_open_files) raise_error(error_code::too_many_files);
  if (error == DosError::access_denied || error == DosError::write_protected) {
    raise_error(error_code::access_denied);
  }
  if (error == DosError::file_not_found || error == DosError::path_not_found) {
    raise_error(error_code::file_missing);
  }
  raise_error(error_code::file_io);
}

void close_open_file(Editor& e) {
  // Cleared before the close, so a close that raises an error does not leave the file marked as
  // open.
  e.open_file.is_open = false;
  const DosError error = dos::close_file(e.machine, e.open_file.handle);
  if (error != DosError::none) raise_dos_error(error);
}

// Collects lines from the file's bytes: LF ends a line, a CR before it is dropped, 1Ah ends
// the text. A line longer than the text limit keeps its first 32767 characters.
class LineCollector {
 public:
  explicit LineCollector(Editor& e) : e_(e) {}
  bool done() const { return ended_ || line_ > recording_count; }
  void feed(std::span<const std::uint8_t> bytes) {
    for (std::uint8_t byte : bytes) {
      if (done()) return;
      if (byte == end_of_file) ended_ = true;
      else if (byte == '\n') end_line();
      else if (current_.size() < static_cast<std::size_t>(max_text_length)) current_ += static_cast<char>(byte);
    }
  }
  // A last line without LF still counts as a line.
  void finish() {
    // Text in front of a 1Ah is also still in current_ here and becomes a line.
    if (!current_.empty() && line_ <= recording_count) end_line();
  }

 private:
  void end_line() {
    if (!current_.empty() && current_.back() == '\r') current_.pop_back();
    // Slot 0 is not used. Both callers check line_ first, so the index stays within 1 to 10.
    e_.recorder.recordings[line_++] = current_;
    current_.clear();
  }
  Editor& e_;
  std::string current_;
  int line_ = 1;
  bool ended_ = false;
};

// Size in units of 1024 bytes, rounded up; 0 = nothing to read. Leaves the file at its start.
std::uint64_t size_in_kib(Editor& e) {
  const dos::SeekResult end = dos::seek_file(e.machine, e.open_file.handle, 0, machine::SeekOrigin::end);
  if (end.error != DosError::none) raise_dos_error(end.error);
  const dos::SeekResult start = dos::seek_file(e.machine, e.open_file.handle, 0, machine::SeekOrigin::start);
  if (start.error != DosError::none) raise_dos_error(start.error);
  // Adding 1023 rounds up: 1 byte gives 1024 / 1024 = 1, 1025 bytes give 2, and 0 bytes give 0.
  return (std::uint64_t{end.position} + 1023) / 1024;
}

void read_lines(Editor& e) {
  LineCollector lines(e);
  std::array<std::uint8_t, read_chunk> buffer{};
  while (!lines.done()) {
    const dos::CountResult got = dos::read_file(e.machine, e.open_file.handle, buffer);
    if (got.error != DosError::none) raise_dos_error(got.error);
    if (got.count == 0) break;
    lines.feed(std::span<const std::uint8_t>(buffer.data(), got.count));
  }
  lines.finish();
}

// Puts the noted drive and directory back when it goes out of scope, also when the write
// raised an error on the way.
class WorkingLocation {
 public:
  explicit WorkingLocation(Editor& e)
      : e_(e), drive_(core::current_drive(e)), directory_(core::current_directory(e)) {}
  ~WorkingLocation() {
    // The drive goes first, because change_directory acts on the current drive.
    core::select_drive(e_, drive_);
    core::change_directory(e_, directory_);
  }
  WorkingLocation(const WorkingLocation&) = delete;
  WorkingLocation& operator=(const WorkingLocation&) = delete;

 private:
  Editor& e_;
  int drive_;
  std::string directory_;
};

void write_bytes(Editor& e, const std::string& bytes) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  for (std::size_t done = 0; done < bytes.size();) {
    // Parts are at most 32768 bytes: 40000 bytes go out as 32768 and then 7232.
    const std::size_t part = std::min<std::size_t>(bytes.size() - done, 0x8000);
    const dos::CountResult put = dos::write_file(e.machine, e.open_file.handle, std::span(data + done, part));
    if (put.error != DosError::none) raise_dos_error(put.error);
    if (put.count < part) raise_error(error_code::file_io);  // disk full
    done += part;
  }
}

}  // namespace

void read_settings_file(Editor& e) {
  for (int k = 1; k <= recording_count; ++k) e.recorder.recordings[k].clear();
  const dos::HandleResult opened = dos::open_file(e.machine, settings_file_name, machine::OpenMode::read);
  if (opened.error == DosError::file_not_found || opened.error == DosError::path_not_found) return;
  if (opened.error != DosError::none) raise_dos_error(opened.error);
  e.open_file.handle = opened.handle;
  e.open_file.is_open = true;
  if (size_in_kib(e) > 0) read_lines(e);
  close_open_file(e);
}

void write_settings_file(Editor& e) {
  // Must stand before the drive change, since its constructor notes the location to return to.
  WorkingLocation working(e);
  core::select_drive(e, e.startup.disk);
  core::change_directory(e, "\\");
  const dos::HandleResult created = dos::create_file(e.machine, settings_file_name);
  if (created.error != DosError::none) raise_dos_error(created.error);
  e.open_file.handle = created.handle;
  e.open_file.is_open = true;
  write_bytes(e, settings_file_bytes(e));
  close_open_file(e);
}

std::string settings_file_bytes(const Editor& e) {
  std::string bytes;
  for (int k = 1; k <= recording_count; ++k) bytes += e.recorder.recordings[k] + "\r\n";
  // Ten empty recordings make 20 bytes, so 108 are filled. The outer remainder turns 128 into 0
  // when the text already ends on a record boundary.
  const std::size_t filling = (record_bytes - bytes.size() % record_bytes) % record_bytes;
  bytes.append(filling, end_of_file);
  return bytes;
}

}  // namespace core
