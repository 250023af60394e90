/*
 * Carries out file work through DOS calls on a single handle recorded in e.open_file. Opening or
 * creating records the handle, reading, writing and seeking use it, and closing clears it, so one
 * file must be closed before the next is tracked. Refusals become run-time errors, but committing,
 * closing, writing and truncating hand a full disk back as a result, so the caller can report it.
 * file_exists works with a handle of its own and leaves the record alone.
 */
#include "files/dos_file.hpp"

#include "core/error_codes.hpp"
#include "core/run_error.hpp"
#include "files/dialogue.hpp"
#include "screen/messages.hpp"

namespace files {

using machine::DosError;

namespace {

void track(core::Editor& e, std::uint16_t handle) {
  e.open_file.is_open = true;
  e.open_file.handle = handle;
}

void untrack(core::Editor& e) {
  e.open_file.is_open = false;
  e.open_file.handle = 0;
}

}  // namespace

const char* error_code_for(DosError error) {
  switch (error) {
    case DosError::access_denied:
    case DosError::write_protected:
      return core::error_code::access_denied;
    case DosError::file_not_found:
    case DosError::path_not_found:
    case DosError::invalid_drive:
      return core::error_code::file_missing;
    case DosError::too_many_open_files:
      return core::error_code::too_many_files;
    default:
      // disk_full also ends here, so code that treats a full disk apart has to test for it before
      // raising.
      return core::error_code::file_io;
  }
}

void raise_dos_error(DosError error) { core::raise_error(error_code_for(error)); }

std::uint16_t open_tracked(core::Editor& e, const std::string& name, machine::OpenMode mode) {
  const auto result = machine::dos::open_file(e.machine, name, mode);
  if (result.error != DosError::none) raise_dos_error(result.error);
  // Recorded after the error test: a refused open leaves the record as it was.
  track(e, result.handle);
  return result.handle;
}

std::uint16_t create_tracked(core::Editor& e, const std::string& name) {
  const auto result = machine::dos::create_file(e.machine, name);
  if (result.error != DosError::none) raise_dos_error(result.error);
  track(e, result.handle);
  return result.handle;
}

DosError commit_and_close(core::Editor& e) {
  const DosError committed = machine::dos::commit_file(e.machine, e.open_file.handle);
  if (committed != DosError::none) {
    // Closed before the raise, which does not return.
    close_quietly(e);
    if (committed == DosError::disk_full) return committed;
    raise_dos_error(committed);
  }
  const std::uint16_t handle = e.open_file.handle;
  // The record is cleared before the close, so if closing fails and raises, the clean-up does not
  // close the same handle a second time.
  untrack(e);
  const DosError closed = machine::dos::close_file(e.machine, handle);
  if (closed == DosError::none || closed == DosError::disk_full) return closed;
  raise_dos_error(closed);
}

void close_quietly(core::Editor& e) {
  // Makes a repeated call harmless, for instance after commit_and_close has already cleared the
  // record.
  if (!e.open_file.is_open) return;
  const std::uint16_t handle = e.open_file.handle;
  untrack(e);
  machine::dos::close_file(e.machine, handle);
}

void seek_tracked(core::Editor& e, std::uint32_t offset) {
  const auto result = machine::dos::seek_file(e.machine, e.open_file.handle,
                                              static_cast<std::int32_t>(offset),
                                              machine::SeekOrigin::start);
  if (result.error != DosError::none) raise_dos_error(result.error);
}

std::uint32_t tracked_file_length(core::Editor& e) {
  // The position reached by seeking to the end is the length. The caller's own position is lost,
  // so this belongs before the reading starts.
  const auto end = machine::dos::seek_file(e.machine, e.open_file.handle, 0,
                                           machine::SeekOrigin::end);
  if (end.error != DosError::none) raise_dos_error(end.error);
  seek_tracked(e, 0);
  return end.position;
}

bool file_exists(core::Editor& e, const std::string& name) {
  const auto result = machine::dos::open_file(e.machine, name, machine::OpenMode::read);
  if (result.error == DosError::none) {
    machine::dos::close_file(e.machine, result.handle);
    return true;
  }
  // Any refusal other than "not there" means something of that name is there.
  return result.error != DosError::file_not_found && result.error != DosError::path_not_found;
}

LineReader::Source tracked_source(core::Editor& e) {
  // Holds a reference to the editor and looks the handle up at each call: the file must stay open
  // while the source is in use, and the source must not outlive `e`.
  return [&e](std::span<std::uint8_t> buffer) -> std::size_t {
    const auto result = machine::dos::read_file(e.machine, e.open_file.handle, buffer);
    if (result.error != DosError::none) raise_dos_error(result.error);
    return result.count;
  };
}

RecordWriter::Sink tracked_sink(core::Editor& e) {
  return [&e](std::span<const std::uint8_t> data) {
    const auto result = machine::dos::write_file(e.machine, e.open_file.handle, data);
    if (result.error == DosError::disk_full) return false;
    if (result.error != DosError::none) raise_dos_error(result.error);
    // A count below the size asked for is reported like disk_full, though DOS gives no error for
    // it.
    return result.count == data.size();
  };
}

bool truncate_tracked(core::Editor& e) {
  // In DOS a write of zero bytes sets the file's length to the current position, so the caller
  // seeks to the wanted end first.
  const auto result = machine::dos::write_file(e.machine, e.open_file.handle, {});
  if (result.error == DosError::disk_full) return false;
  if (result.error != DosError::none) raise_dos_error(result.error);
  return true;
}

void report_disk_full(core::Editor& e) {
  screen::show_message(e, screen::message::out_of_disk_space);
  e.console.get_key();
}

}  // namespace files
