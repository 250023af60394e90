// The terminal the program runs in (standard input and output): raw keys in, frames out.
//
// Construction takes the terminal over: raw mode without signal keys or flow control, the
// alternate screen, no autowrap, bracketed paste, and the richest key reporting the terminal
// offers (the kitty keyboard protocol when it answers the probe, else xterm's
// modifyOtherKeys), chosen when its answer comes. The cursor shape the user had is asked for
// and put back on the way out. The terminal is given back on destruction and on every other way
// out (see terminal_guard.hpp). A terminal smaller than 80x25 shows a short notice until it
// grows; keys typed meanwhile are dropped with a bell, never handed on.
#pragma once

#include <termios.h>

#include <cstdint>
#include <optional>
#include <string>

#include "host/key_decoder.hpp"
#include "host/ports.hpp"
#include "host/renderer.hpp"

namespace host {

struct RealTerminalOptions {
  KeyDecoderOptions keys;
  RenderOptions render;
  int fence_ms = 1000;      // how long exit waits for input still in flight
};

// Options for this environment: TERM=linux (no cursor shapes, its Shift+F-keys), the colours
// (terminal_colours.hpp), SSH_TTY (a longer lone-ESC timeout).
RealTerminalOptions terminal_options_from_environment();

class RealTerminal : public Terminal {
 public:
  // Throws std::runtime_error (with a one-line message) when standard input or output is not
  // a terminal, before anything is changed.
  explicit RealTerminal(RealTerminalOptions options = terminal_options_from_environment());
  ~RealTerminal() override;
  RealTerminal(const RealTerminal&) = delete;
  RealTerminal& operator=(const RealTerminal&) = delete;

  // Throws InputClosed when the terminal hung up, or when SIGHUP/SIGTERM arrived while
  // terminal_guard::defer_termination is on.
  std::optional<KeyEvent> next_key(int timeout_ms) override;
  void present(const Frame& frame) override;
  void bell() override;

  // Gives the terminal back now (the destructor does it too). Idempotent.
  void restore();

 private:
  void take_answers();
  void wait_for_device_attributes(int due, int timeout_ms);
  void handle_signals();
  void drop_keys();
  void check_size();
  void flush();
  bool read_input(int timeout_ms);
  void account_quiet_time();
  void write(std::string_view bytes);
  std::string keyboard_off() const;
  std::string restore_bytes(bool mid_update) const;
  void arm_guard();

  RealTerminalOptions options_;
  KeyDecoder decoder_;
  TerminalState shown_;
  Frame frame_{};
  bool have_frame_ = false;
  bool dirty_ = false;
  bool too_small_ = false;
  bool keyboard_pending_ = true;  // the keyboard protocol not yet chosen from an answer
  bool kitty_ = false;            // kitty flags pushed
  bool other_keys_ = false;       // modifyOtherKeys set
  std::string queued_;            // bytes that go with the next write, or before a wait
  bool entered_ = false;          // the start-up bytes were written
  int answers_due_ = 0;           // DA1 queries sent
  int user_cursor_ = -1;          // the DECSCUSR value the terminal reported at start
  bool shape_sent_ = false;       // a cursor shape was sent
  bool hung_up_ = false;
  bool restored_ = false;
  termios saved_{};
  int saved_in_flags_ = 0, saved_out_flags_ = 0;
  int wake_[2] = {-1, -1};
  std::uint64_t quiet_mark_ms_ = 0;  // time up to which quiet has been told to the decoder
};

}  // namespace host
