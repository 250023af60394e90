// A console backend without a machine behind it, for unit tests of the editor's lower layers:
// queued key words, a cell array for the screen, drives with a current directory each.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "console/console.hpp"
#include "core/editor.hpp"
#include "machine/machine.hpp"

namespace testing_support {

class FakeConsole : public console::Console {
 public:
  struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 0;
  };

  // Keys: each with the shift state that shift_key_down reports after it is taken.
  void push_key(std::uint16_t word, bool shift = false) { keys_.push_back({word, shift}); }
  std::size_t keys_left() const { return keys_.size(); }
  void set_shift(bool down) { shift_ = down; }

  // Drives: each has a set of existing directories ("\" always) and a current one.
  void add_drive(int drive) { directories_[drive].insert("\\"); current_[drive].assign(1, '\\'); }
  void add_directory(int drive, const std::string& path) { directories_[drive].insert(path); }
  int drive() const { return drive_; }
  std::string directory(int drive) const { return current_.at(drive); }

  std::string row_text(int row, int column, int count) const {
    std::string text;
    for (int c = column; c < column + count; ++c) text += static_cast<char>(cells[row * 80 + c].ch);
    return text;
  }

  std::uint16_t get_key() override {
    row0_at_keys.push_back(row_text(0, 0, 80));
    if (keys_.empty()) throw NoMoreKeys{};
    const auto [word, shift] = keys_.front();
    keys_.pop_front();
    shift_ = shift;
    return word;
  }
  bool shift_key_down() override { return shift_; }
  std::uint16_t printer_status() override { return 0; }
  std::uint16_t bios_video(std::uint16_t, std::uint16_t, std::uint16_t, std::uint16_t,
                           std::uint16_t, std::uint16_t, std::uint16_t, std::uint16_t) override {
    return 0;
  }
  void put_text(const std::uint8_t* text, std::uint16_t count, std::uint16_t cell_index,
                std::uint8_t attribute) override {
    for (int i = 0; i < count; ++i) cells[cell_index + i] = {text[i], attribute};
  }
  void put_numbered_line(std::uint8_t*, std::int16_t, std::int16_t, std::uint16_t,
                         std::uint8_t*, std::int16_t, std::uint16_t, std::uint8_t) override {}
  void set_cursor_shape(std::uint8_t start, std::uint8_t end) override { cursor = {start, end}; }
  std::int16_t select_disk(std::int16_t drive) override {
    if (drive == 99) return static_cast<std::int16_t>(drive_);
    if (directories_.count(drive) != 0) drive_ = drive;
    return 26;
  }
  std::int16_t change_or_get_directory(std::string& path, std::int16_t drive,
                                       std::int16_t get_flag) override {
    if (get_flag != 0) {
      const std::string& current = current_.at(drive == 0 ? drive_ : drive - 1);
      path = current.substr(1);
      return 0;
    }
    if (directories_[drive_].count(path) == 0) return 3;
    current_[drive_] = path;
    return 0;
  }
  std::int16_t find_first(const std::string&, std::uint16_t, machine::SearchRecord&) override {
    return 18;
  }
  std::int16_t find_next(machine::SearchRecord&) override { return 18; }

  struct NoMoreKeys {};
  std::array<Cell, 2000> cells{};
  std::vector<std::string> row0_at_keys;  // row 0 as it stood when each key was awaited
  std::pair<std::uint8_t, std::uint8_t> cursor{};

 private:
  std::deque<std::pair<std::uint16_t, bool>> keys_;
  bool shift_ = false;
  int drive_ = 2;
  std::map<int, std::set<std::string>> directories_;
  std::map<int, std::string> current_;
};

// An editor over a FakeConsole and a bare machine (no DOS behind it: only for code that
// reaches the console alone).
struct FakeEditor {
  explicit FakeEditor(const console::BuildValues& build) : editor(machine, console, build) {
    console.add_drive(2);
  }
  machine::Machine machine;
  FakeConsole console;
  core::Editor editor;
};

}  // namespace testing_support
