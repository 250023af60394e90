// Turns the bytes a terminal sends into key events. A pure state machine: it is fed bytes and
// the time that passed without input, and never reads or sleeps itself.
//
// A key the decoder knows no name for (F11, F12, ...) comes out as Key::none with its bytes,
// so that the key viewer can show it; a character outside code page 437 as
// Key::uncoded_character.
//
// Every common encoding is accepted at all times: legacy xterm/VT sequences with modifier
// parameters, SS3 forms, tilde keys, the Linux console's and rxvt's forms, xterm
// modifyOtherKeys (both forms), kitty CSI u with sub-parameters, the keypad in application mode,
// bracketed paste (delivered as typed keys, however
// long), ESC + key as Alt, and UTF-8 text (turned into
// code page 437 bytes). Terminal replies (device attributes, kitty flags, status reports,
// cursor position, focus and mouse reports) are recognised and dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "host/ports.hpp"

namespace host {

struct KeyDecoderOptions {
  int escape_timeout_ms = 50;      // a lone ESC becomes the Escape key after this quiet time
  int sequence_timeout_ms = 1000;  // how long a started "ESC [" / "ESC O" waits for its end
  int paste_timeout_ms = 1000;     // a paste without its end marker ends after this quiet time
  bool linux_console = false;      // TERM=linux: CSI 23~ / 24~ are Shift+F1 / Shift+F2
};

// Replies of the terminal seen so far (counted, never delivered as keys).
struct TerminalReplies {
  int device_attributes = 0;  // DA1, "CSI ? ... c"
  int kitty_flags = 0;        // "CSI ? flags u"
  int cursor_style = -1;      // the DECSCUSR value of a status report "DCS 1 $ r N SP q ST"
};

class KeyDecoder {
 public:
  explicit KeyDecoder(KeyDecoderOptions options = {});

  // One byte of terminal input.
  void feed(std::uint8_t byte);
  // `ms` milliseconds passed without input since the last byte or the last call.
  void elapsed(int ms);

  bool has_event() const { return !events_.empty(); }
  // The oldest decoded event (a default KeyEvent when there is none).
  KeyEvent take();

  // Milliseconds of further quiet after which elapsed() would decide something (a lone ESC,
  // an unfinished sequence, a paste without end); -1 when nothing is waiting.
  int deadline_ms() const;
  // True while the bytes of an unfinished sequence or character are held.
  bool holding() const { return state_ != State::ground || paste_; }

  const TerminalReplies& replies() const { return replies_; }

 private:
  enum class State : std::uint8_t { ground, escape, csi, ss3, linux_f, mouse, utf8, dcs, dcs_escape };

  void ground(std::uint8_t byte);
  void escape(std::uint8_t byte);
  void csi(std::uint8_t byte);
  void ss3(std::uint8_t byte);
  void linux_f(std::uint8_t byte);
  void dcs(std::uint8_t byte);
  void finish_dcs();
  void utf8(std::uint8_t byte);
  void paste(std::uint8_t byte);
  void paste_text(std::uint8_t byte);

  void dispatch(std::uint8_t byte);
  void add_param(std::uint8_t byte);
  void restart(std::uint8_t byte);
  void utf8_lead(std::uint8_t byte);
  void finish_csi(std::uint8_t final_byte);
  void finish_tilde(std::uint8_t final_byte, int first, int code, Modifiers mods, bool release);
  void finish_ss3(std::uint8_t final_byte);
  void on_timeout();
  void reset();
  void emit(Key key, Modifiers mods = {}, std::uint8_t text = 0);
  void emit_control(std::uint8_t byte, bool alt);
  void emit_code(std::uint32_t code, std::uint32_t shifted_code, Modifiers mods);

  KeyDecoderOptions options_;
  State state_ = State::ground;
  std::string raw_;        // bytes of the sequence being decoded
  std::string params_;     // CSI / SS3 parameter and intermediate bytes
  char32_t code_point_ = 0;
  char32_t code_point_min_ = 0;  // smallest code point the sequence's length may encode
  int utf8_left_ = 0;
  int mouse_left_ = 0;
  int idle_ms_ = 0;
  bool paste_ = false;     // inside a bracketed paste
  bool paste_cr_ = false;  // the last paste byte was CR (CR LF is one Enter)
  std::string paste_end_;  // bytes matched so far of the paste end marker
  std::deque<KeyEvent> events_;
  TerminalReplies replies_;
};

}  // namespace host
