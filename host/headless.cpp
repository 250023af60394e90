// The headless host: the editor's thread and the test's thread meet in HeadlessTerminal.
#include "host/headless.hpp"

namespace host {

namespace {
constexpr std::uint64_t ms_per_day = 24ull * 3600 * 1000;
}

TimeOfDay HeadlessClock::time_of_day() {
  std::lock_guard lock(mutex_);
  const std::uint64_t ms = now_ms_ % ms_per_day;
  return TimeOfDay{.hour = static_cast<int>(ms / 3'600'000),
                   .minute = static_cast<int>(ms / 60'000 % 60),
                   .second = static_cast<int>(ms / 1000 % 60),
                   .hundredths = static_cast<int>(ms / 10 % 100)};
}

std::uint64_t HeadlessClock::monotonic_ms() {
  std::lock_guard lock(mutex_);
  return now_ms_;
}

void HeadlessClock::advance_ms(std::uint64_t ms) {
  std::lock_guard lock(mutex_);
  now_ms_ += ms;
}

// A timed wait with nothing queued lets the virtual clock jump by the whole timeout, so waits
// measured in time end after a few polls. Only a wait for ever marks the editor idle.
std::optional<KeyEvent> HeadlessTerminal::next_key(int timeout_ms) {
  std::unique_lock lock(mutex_);
  if (queue_.empty() && timeout_ms >= 0) {
    const std::function<void()> observer = timed_wait_observer_;
    lock.unlock();
    if (observer && timeout_ms > 0) observer();
    clock_.advance_ms(static_cast<std::uint64_t>(timeout_ms));
    return std::nullopt;
  }
  if (queue_.empty()) {
    idle_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return !queue_.empty() || closed_; });
    idle_ = false;
    if (queue_.empty()) throw InputClosed{};
  }
  KeyEvent event = std::move(queue_.front());
  queue_.pop_front();
  return event;
}

void HeadlessTerminal::present(const Frame& frame) {
  std::lock_guard lock(mutex_);
  frame_ = frame;
  ++frames_;
}

void HeadlessTerminal::bell() {
  std::lock_guard lock(mutex_);
  ++bells_;
}

void HeadlessTerminal::push(const KeyEvent& event) { push(std::vector<KeyEvent>{event}); }

// Nothing queued leaves an idle editor idle.
void HeadlessTerminal::push(const std::vector<KeyEvent>& events) {
  if (events.empty()) return;
  std::lock_guard lock(mutex_);
  queue_.insert(queue_.end(), events.begin(), events.end());
  idle_ = false;
  changed_.notify_all();
}

void HeadlessTerminal::wait_until_idle() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return (idle_ && queue_.empty()) || closed_ || finished_; });
}

void HeadlessTerminal::close() {
  std::lock_guard lock(mutex_);
  closed_ = true;
  changed_.notify_all();
}

void HeadlessTerminal::finish() {
  std::lock_guard lock(mutex_);
  finished_ = true;
  changed_.notify_all();
}

Frame HeadlessTerminal::last_frame() {
  std::lock_guard lock(mutex_);
  return frame_;
}

int HeadlessTerminal::bell_count() {
  std::lock_guard lock(mutex_);
  return bells_;
}

int HeadlessTerminal::frames_presented() {
  std::lock_guard lock(mutex_);
  return frames_;
}

void HeadlessTerminal::on_timed_wait(std::function<void()> observer) {
  std::lock_guard lock(mutex_);
  timed_wait_observer_ = std::move(observer);
}

}  // namespace host
