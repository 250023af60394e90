// State MS-DOS keeps: memory blocks, drives and current directories, open files, searches.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "machine/dos_directory.hpp"
#include "machine/dos_write_behind.hpp"
#include "machine/memory.hpp"

namespace machine {

// A host file descriptor owned by one DOS handle; closed when the handle goes away.
class HostFd {
 public:
  HostFd() = default;
  explicit HostFd(int fd) : fd_(fd) {}
  HostFd(HostFd&& other) noexcept : fd_(other.release()) {}
  HostFd& operator=(HostFd&& other) noexcept;
  HostFd(const HostFd&) = delete;
  HostFd& operator=(const HostFd&) = delete;
  ~HostFd();
  int get() const { return fd_; }
  int release();  // gives up ownership; returns the descriptor
 private:
  int fd_ = -1;
};

struct DriveState {
  bool mapped = false;
  std::filesystem::path host_root;       // canonical host directory of the drive's root
  std::vector<std::string> current;      // current directory as DOS names, root = empty
};

struct OpenFile {
  HostFd fd;
  std::uint8_t mode = 0;      // OpenMode: 0 read, 1 write, 2 read/write
  bool written = false;       // fsync before close
  // Read-only handles read the host file ahead in large pieces; DOS reads are served from
  // here: bytes ahead_at .. ahead_end of `ahead` are still to be handed out. The piece is
  // allocated on the first read and never cleared, since every byte handed out was read.
  std::unique_ptr<std::uint8_t[]> ahead;
  std::size_t ahead_at = 0, ahead_end = 0;
  // Writes not yet given to the host; after `fd`, so that they reach it before it closes.
  WriteBehind behind;
};

// One directory search: the entries that matched, fixed when the search started, so that
// the search continues over the same names however the directory changes meanwhile.
struct SearchEntry {
  std::string name;           // NAME.EXT as DOS shows it
  std::uint8_t attribute = 0;
  std::uint16_t time = 0, date = 0;  // DOS packed
  std::uint32_t size = 0;     // bytes, 0 for directories
};
struct Search {
  std::uint32_t id = 0;       // kept in the search record, bytes 15..18
  std::vector<SearchEntry> entries;
};

// A file renamed away (the backup step of a save): a file created again under its old DOS
// name in the same directory takes back its host spelling and permission bits.
struct RenamedFile {
  std::filesystem::path host_dir;
  std::vector<std::string> dos_names;  // names that meant the file: typed, alias, host
  std::string host_name;      // spelling on the host
  mode_t permissions = 0;
  uid_t owner = 0;
  gid_t group = 0;
};

struct DosState {
  std::uint8_t current_drive = 2;  // 0 = A
  std::uint8_t startup_drive = 2;  // current at start; holds \MERIVEX.FNC
  std::array<DriveState, 26> drives;
  std::filesystem::path settings_host_file;
  // Name listings of the directories paths went through; a cache, so kept even by lookups
  // that change nothing else.
  mutable ListingCache listings;

  // Memory arena, in paragraphs.
  Segment first_mcb;              // first memory control block
  std::uint16_t memory_top = 0;   // first paragraph above conventional memory
  Segment program_psp;            // the program's prefix (its block's segment)

  std::vector<std::optional<OpenFile>> handles;  // index = DOS handle; 0..4 are the devices
  std::deque<Search> searches;    // the most recent ones
  std::uint32_t next_search_id = 1;
  std::vector<RenamedFile> renamed;
  // Syncs of directories a rename changed: due, then running while the program goes on (a
  // save's new file is synced meanwhile); a written file's close or commit waits for them.
  // Destroying the state waits for those running.
  std::vector<std::filesystem::path> directory_syncs_due;
  std::vector<std::future<void>> directory_syncs;
  bool printer_after_form_feed = false;  // the section's form feed sent, its CR LF pending
};

}  // namespace machine
