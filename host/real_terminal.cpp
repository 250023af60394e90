// Fds 0-2 are never made non-blocking (the flag belongs to the open file the shell shares):
// input is read only after poll reports it, and output goes through a loop that copes with
// short writes. Hang-ups (EOF, EIO, POLLHUP) end input for good instead of spinning.
#include "host/real_terminal.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "host/fd_io.hpp"
#include "host/real_clock.hpp"
#include "host/terminal_colours.hpp"
#include "host/terminal_guard.hpp"

namespace host {
namespace {

constexpr int in_fd = 0, out_fd = 1;

// Also clears what a crashed program may have left on: mouse and focus reports, a line-drawing
// character set, scrolling margins, origin mode.
constexpr std::string_view enter_bytes =
    "\x1b[?1049h\x1b[?7l\x1b[?25l\x1b[?2004h"
    "\x1b[?1000l\x1b[?1002l\x1b[?1003l\x1b[?1006l\x1b[?1015l\x1b[?1004l"
    "\x1b(B\x0f\x1b[r\x1b[?6l";
constexpr std::string_view kitty_push = "\x1b[>1u";
constexpr std::string_view kitty_pop = "\x1b[<u";
constexpr std::string_view other_keys_on = "\x1b[>4;2m";
constexpr std::string_view other_keys_off = "\x1b[>4m";
constexpr std::string_view probe_bytes = "\x1b[?u\x1b[c";  // kitty flags query, DA1 fence
constexpr std::string_view cursor_query = "\x1bP$q q\x1b\\";  // DECRQSS for DECSCUSR
constexpr std::string_view fence_bytes = "\x1b[c";
constexpr std::string_view small_notice = "MERIVEX needs a terminal of at least 80 x 25.";
constexpr std::string_view small_keys_notice = "Until then keys are ignored, with a bell.";

termios raw_mode(termios t) {
  t.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  t.c_oflag &= ~OPOST;
  t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  t.c_cflag &= ~(CSIZE | PARENB);
  t.c_cflag |= CS8;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  return t;
}

// Clears O_NONBLOCK if an earlier program left it on; returns the flags to put back.
int make_blocking(int fd) {
  int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0 && (flags & O_NONBLOCK)) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return flags;
}

bool starts_with(const char* s, std::string_view prefix) {
  return s != nullptr && std::string_view(s).substr(0, prefix.size()) == prefix;
}

}  // namespace

RealTerminalOptions terminal_options_from_environment() {
  RealTerminalOptions o;
  if (starts_with(std::getenv("TERM"), "linux")) {
    o.render.cursor_shapes = false;
    o.keys.linux_console = true;
  }
  const char* term = std::getenv("TERM");
  o.render.colours = guess_colour_mode(std::getenv("COLORTERM"), term, [term] {
    return term != nullptr ? terminfo_colours_of(term) : -1;
  });
  // Over ssh a sequence may arrive in pieces; give a lone ESC more time.
  if (std::getenv("SSH_TTY") != nullptr) o.keys.escape_timeout_ms = 100;
  return o;
}

RealTerminal::RealTerminal(RealTerminalOptions options)
    : options_(options), decoder_(options.keys) {
  if (!::isatty(in_fd) || !::isatty(out_fd)) {
    throw std::runtime_error("standard input and output must be a terminal");
  }
  if (::tcgetattr(in_fd, &saved_) != 0) throw std::runtime_error("cannot read the terminal mode");
  if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("cannot create a pipe");
  saved_in_flags_ = make_blocking(in_fd);
  saved_out_flags_ = make_blocking(out_fd);
  termios raw = raw_mode(saved_);
  ::tcsetattr(in_fd, TCSANOW, &raw);  // TCSANOW: keys typed during start-up are kept
  arm_guard();
  quiet_mark_ms_ = monotonic_now_ms();
  // Sent with the first screen, in one write with it, or before the first wait for input.
  // The cursor query goes first: its answer comes before that of DA1, or never.
  queued_ = std::string(enter_bytes) + std::string(options_.render.cursor_shapes ? cursor_query : "") +
            std::string(probe_bytes);
  answers_due_ = 1;
  check_size();
}

RealTerminal::~RealTerminal() { restore(); }

std::string RealTerminal::keyboard_off() const {
  return std::string(kitty_ ? kitty_pop : "") + std::string(other_keys_ ? other_keys_off : "");
}

// A signal may come in the middle of an update: its bytes end a cut sequence (CAN) and a
// synchronized update (which terminals not in one may complain of).
std::string RealTerminal::restore_bytes(bool mid_update) const {
  if (!entered_) return {};  // nothing was sent that needs undoing
  std::string s = mid_update ? "\x18" : "";
  s += keyboard_off();
  s += mid_update ? "\x1b[?2004l\x1b[?2026l" : "\x1b[?2004l";
  // The user's cursor as the terminal told it; where it told nothing, "0", which VTE, kitty
  // and tmux read as the user's default (xterm reads it as a blinking block, but answers).
  if (shape_sent_) s += "\x1b[" + std::to_string(std::max(user_cursor_, 0)) + " q";
  // Clearing first leaves nothing behind on terminals without an alternate screen.
  s += "\x1b[?7h\x1b[0m\x1b[?25h\x1b[r\x1b[H\x1b[2J\x1b[?1049l";
  return s;
}

// What the signal handlers restore is kept up to date with what was sent.
void RealTerminal::arm_guard() {
  terminal_guard::install(in_fd, out_fd, saved_, restore_bytes(true), wake_[1]);
}

// The terminal's answers are taken whenever they come, however late (a slow link, a loaded
// display), and nothing waits for them. The kitty flags answer comes before the DA1 answer,
// which every terminal sends: kitty's flags are pushed when it comes; DA1 without it means a
// terminal without the kitty protocol, which gets modifyOtherKeys. Until then nothing is
// sent, and keys come in the legacy encoding, which the decoder reads as well. The cursor
// style, where the terminal reports it, comes before DA1 too.
void RealTerminal::take_answers() {
  const TerminalReplies& r = decoder_.replies();
  bool changed = false;
  if (r.cursor_style >= 0 && r.cursor_style != user_cursor_) {
    user_cursor_ = r.cursor_style;
    changed = true;
  }
  if (keyboard_pending_ && (r.kitty_flags > 0 || r.device_attributes > 0)) {
    keyboard_pending_ = false;
    kitty_ = r.kitty_flags > 0;
    other_keys_ = !kitty_ && !options_.keys.linux_console;  // the console has no such mode
    // Sent with the next update, or before the next wait for input if none comes first: one
    // write less at start-up, where the answer comes while the first screen is being made.
    queued_ += kitty_ ? kitty_push : other_keys_ ? other_keys_on : "";
    changed = true;
  }
  if (changed) arm_guard();
}

// Reads input until the terminal's DA1 answers number `due`, or timeout_ms.
void RealTerminal::wait_for_device_attributes(int due, int timeout_ms) {
  std::uint64_t start = monotonic_now_ms();
  for (;;) {
    int spent = static_cast<int>(monotonic_now_ms() - start);
    if (hung_up_ || decoder_.replies().device_attributes >= due || spent >= timeout_ms) return;
    read_input(timeout_ms - spent);
  }
}

void RealTerminal::restore() {
  if (restored_) return;
  restored_ = true;
  if (!entered_) queued_.clear();  // the terminal was never taken over: leave it as it is
  if (!hung_up_ && entered_ && terminal_guard::armed()) {
    // Stop the extended key reports first, then drop what is still in flight up to a fence
    // (after the answers to the start-up queries, if they are still on their way).
    keyboard_pending_ = false;
    write(keyboard_off() + std::string(fence_bytes));
    kitty_ = other_keys_ = false;
    wait_for_device_attributes(++answers_due_, options_.fence_ms);
    user_cursor_ = std::max(user_cursor_, decoder_.replies().cursor_style);
    write(restore_bytes(false));
  }
  ::tcsetattr(in_fd, TCSAFLUSH, &saved_);
  if (saved_in_flags_ >= 0) ::fcntl(in_fd, F_SETFL, saved_in_flags_);
  if (saved_out_flags_ >= 0) ::fcntl(out_fd, F_SETFL, saved_out_flags_);
  terminal_guard::uninstall();
  for (int& fd : wake_) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

std::optional<KeyEvent> RealTerminal::next_key(int timeout_ms) {
  std::uint64_t start = monotonic_now_ms();
  // A wait that may block looks for input by its poll at once: a look without waiting
  // first would be one more system call a key. Not while the decoder holds the start of a
  // sequence: its rest, if it came meanwhile, must be read before the time it waited counts.
  bool look_first = timeout_ms == 0 || decoder_.holding();
  for (;;) {
    if (hung_up_) throw InputClosed{};
    handle_signals();
    // Input is read only once the keys decoded before are taken, so a long paste waits in
    // the terminal rather than in memory.
    if (!decoder_.has_event()) {
      if (look_first) read_input(0);
      account_quiet_time();
    }
    look_first = true;
    take_answers();
    if (decoder_.has_event() && too_small_) drop_keys();
    if (decoder_.has_event()) return decoder_.take();
    if (hung_up_) throw InputClosed{};
    int wait = -1;
    if (timeout_ms >= 0) {
      int spent = static_cast<int>(monotonic_now_ms() - start);
      if (spent >= timeout_ms) return std::nullopt;
      wait = timeout_ms - spent;
    }
    int deadline = decoder_.deadline_ms();
    if (deadline >= 0 && (wait < 0 || deadline < wait)) wait = deadline;
    read_input(wait);
  }
}

void RealTerminal::present(const Frame& frame) {
  // The machine shows its screen again whenever it waits; what the terminal shows already
  // needs no render.
  if (have_frame_ && !dirty_ && frame == frame_) return;
  frame_ = frame;
  have_frame_ = dirty_ = true;
  flush();
}

void RealTerminal::bell() { write("\x07"); }

// While the screen cannot be shown, keys are dropped rather than held: nobody can see the
// mode, the cursor or a prompt they would act on, and held keys would all act at once on a
// screen the user has not seen when it comes back (a Q and an A would quit without saving).
// One bell per batch says at once that they were not taken.
void RealTerminal::drop_keys() {
  while (decoder_.has_event()) decoder_.take();
  bell();
}

// Waits up to timeout_ms (negative: for ever) for input or a wake-up; feeds what arrived.
bool RealTerminal::read_input(int timeout_ms) {
  if (hung_up_) return false;
  if (timeout_ms != 0 && !queued_.empty()) write({});
  pollfd fds[2] = {{in_fd, POLLIN, 0}, {wake_[0], POLLIN, 0}};
  if (::poll(fds, wake_[0] >= 0 ? 2 : 1, timeout_ms) <= 0) return false;
  if (fds[1].revents & POLLIN) {
    char drain[64];
    while (::read(wake_[0], drain, sizeof drain) > 0) {
    }
  }
  if (fds[0].revents & POLLIN) {
    char buffer[4096];
    ssize_t n = ::read(in_fd, buffer, sizeof buffer);
    if (n > 0) {
      for (ssize_t i = 0; i < n; ++i) decoder_.feed(static_cast<std::uint8_t>(buffer[i]));
      quiet_mark_ms_ = monotonic_now_ms();
      return true;
    }
    if (n == 0 || (errno != EINTR && errno != EAGAIN)) hung_up_ = true;
  } else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
    hung_up_ = true;
  }
  return false;
}

// Tells the decoder how long it has been quiet, so a lone ESC is decided even while the
// program only polls with timeout 0.
void RealTerminal::account_quiet_time() {
  std::uint64_t now = monotonic_now_ms();
  if (decoder_.holding()) decoder_.elapsed(static_cast<int>(now - quiet_mark_ms_));
  quiet_mark_ms_ = now;
}

void RealTerminal::handle_signals() {
  if (terminal_guard::termination_requested()) throw InputClosed{};
  if (terminal_guard::take_continued() && ::tcgetpgrp(in_fd) == ::getpgrp()) {
    // After our own stop the terminal was given back: take its mode anew. After a stop we
    // could not see (SIGSTOP) it is still ours, and the saved mode stays.
    if (!terminal_guard::armed()) ::tcgetattr(in_fd, &saved_);
    termios raw = raw_mode(saved_);
    ::tcsetattr(in_fd, TCSANOW, &raw);
    std::string keyboard = kitty_ ? std::string(kitty_pop) + std::string(kitty_push)
                                  : std::string(other_keys_ ? other_keys_on : "");
    write(std::string(enter_bytes) + keyboard);
    terminal_guard::rearm(saved_);
    shown_.invalidate();
    dirty_ = have_frame_;
    check_size();
  }
  if (terminal_guard::take_resized()) check_size();
}

// 0x0 (unknown, as on serial lines) counts as large enough.
void RealTerminal::check_size() {
  winsize ws{};
  bool known = ::ioctl(out_fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0;
  bool small = known && (ws.ws_row < Frame::rows || ws.ws_col < Frame::columns);
  options_.render.shift_cells = !known || ws.ws_col == Frame::columns;
  shown_.invalidate();
  if (small) {
    std::string notice = "\x1b[0m\x1b[?25l\x1b[H\x1b[2J" + std::string(small_notice.substr(0, ws.ws_col));
    if (ws.ws_row > 1) notice += "\r\n" + std::string(small_keys_notice.substr(0, ws.ws_col));
    write(notice);
  }
  too_small_ = small;
  dirty_ = have_frame_;
  flush();
}

// A frame that cannot be shown now (the terminal too small) waits in frame_ until it can.
void RealTerminal::flush() {
  if (!dirty_ || too_small_ || hung_up_ || restored_) return;
  write(render(shown_, frame_, options_.render));
  dirty_ = false;
  if (!shape_sent_ && shown_.shape_known && options_.render.cursor_shapes) {
    shape_sent_ = true;  // from now on the user's cursor is put back on the way out
    arm_guard();
  }
}

void RealTerminal::write(std::string_view bytes) {
  if (hung_up_ || (bytes.empty() && queued_.empty())) return;
  std::string joined;
  if (!queued_.empty()) {
    joined = std::exchange(queued_, {});
    joined.append(bytes);
    bytes = joined;
  }
  if (write_all(out_fd, bytes) != WriteResult::done) hung_up_ = true;
  if (!entered_) {
    entered_ = true;  // the first write carries the start-up bytes: now there is a screen to give back
    arm_guard();
  }
}

}  // namespace host
