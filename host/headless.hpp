// A host without a terminal, for tests and fuzzing: scripted keys, a virtual clock whose
// waits end at once, a printer that keeps what it is sent, and the last presented frame.
//
// The editor runs on its own thread. `next_key(-1)` with no key queued marks the host idle and
// blocks until keys are pushed or the script is closed (then it throws host::InputClosed).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "host/ports.hpp"

namespace host {

class HeadlessClock : public Clock {
 public:
  TimeOfDay time_of_day() override;
  std::uint64_t monotonic_ms() override;
  void advance_ms(std::uint64_t ms);
 private:
  std::mutex mutex_;
  std::uint64_t now_ms_ = 12 * 3600 * 1000;  // starts at noon
};

class HeadlessTerminal : public Terminal {
 public:
  explicit HeadlessTerminal(HeadlessClock& clock) : clock_(clock) {}
  std::optional<KeyEvent> next_key(int timeout_ms) override;
  void present(const Frame& frame) override;
  void bell() override;

  void push(const KeyEvent& event);
  // Queues all the events at once, so the editor finds the later ones waiting (type-ahead)
  // while it handles the first.
  void push(const std::vector<KeyEvent>& events);
  // Blocks until the editor waits for a key with nothing queued, or the input is closed.
  void wait_until_idle();
  // No more keys: a blocked or later blocking read throws InputClosed.
  void close();
  // The editor's thread has ended (quit, or a fault): wakes wait_until_idle for good.
  void finish();
  Frame last_frame();
  int bell_count();
  int frames_presented();
  // Called on the editor's thread whenever it waits for a key with a time limit above 0 and
  // none is queued, before the virtual clock moves on: a test can look at the screen in
  // mid-wait. (A test for a waiting key, with time limit 0, does not call it.)
  void on_timed_wait(std::function<void()> observer);
 private:
  HeadlessClock& clock_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<KeyEvent> queue_;
  bool idle_ = false;
  bool closed_ = false;
  bool finished_ = false;
  Frame frame_{};
  int bells_ = 0;
  int frames_ = 0;
  std::function<void()> timed_wait_observer_;
};

class MemoryPrinter : public PrinterSink {
 public:
  bool ready() override { return is_ready; }
  void write(std::uint8_t byte) override { printed.push_back(static_cast<char>(byte)); }
  void end_job() override { ++jobs; }
  void set_utf8_text(bool utf8) override { utf8_text = utf8; }
  bool is_ready = true;
  bool utf8_text = false;  // what the last set_utf8_text said
  std::string printed;
  int jobs = 0;
};

}  // namespace host
