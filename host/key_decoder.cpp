// The decoder keeps the bytes of an unfinished sequence across feeds, so a sequence split by
// the network still decodes. Only a lone ESC is decided by the short timeout; once "ESC [",
// "ESC O" or "ESC P" arrived it waits up to the long timeout for the final byte.
#include "host/key_decoder.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "host/cp437.hpp"
#include "host/key_tables.hpp"

namespace host {
namespace {

constexpr std::size_t max_params = 64;  // a longer CSI is junk and is dropped
constexpr std::string_view paste_end = "\x1b[201~";

// The numeric fields of a CSI parameter string: ';' separates fields, ':' sub-parameters.
struct Params {
  static constexpr int fields = 4, subs = 3;
  std::array<std::array<int, subs>, fields> value{};  // -1 = absent
  int count = 0;                                      // fields present

  int get(int field, int sub, int fallback) const {
    if (field >= count) return fallback;
    int v = value[field][sub];
    return v < 0 ? fallback : v;
  }
};

Params parse_params(std::string_view text) {
  Params p;
  for (auto& f : p.value) f.fill(-1);
  if (text.empty()) return p;
  int field = 0, sub = 0;
  p.count = 1;
  for (char c : text) {
    if (c == ';') {
      if (++field >= Params::fields) break;
      sub = 0;
      p.count = field + 1;
    } else if (c == ':') {
      sub = std::min(sub + 1, Params::subs - 1);
    } else if (c >= '0' && c <= '9' && field < Params::fields) {
      int& v = p.value[field][sub];
      v = std::min((v < 0 ? 0 : v) * 10 + (c - '0'), 1 << 24);
    }
  }
  return p;
}

// xterm / kitty modifier parameter: 1 + bit 0 Shift, bit 1 Alt, bit 2 Ctrl.
Modifiers modifiers_of(int parameter) {
  int bits = parameter > 0 ? parameter - 1 : 0;
  return {(bits & 1) != 0, (bits & 4) != 0, (bits & 2) != 0};
}

Modifiers merge(Modifiers a, bool shift, bool ctrl) {
  return {a.shift || shift, a.ctrl || ctrl, a.alt};
}

bool is_private_marker(char c) { return c == '<' || c == '=' || c == '>' || c == '?'; }

}  // namespace

KeyDecoder::KeyDecoder(KeyDecoderOptions options) : options_(options) {}

KeyEvent KeyDecoder::take() {
  if (events_.empty()) return {};
  KeyEvent e = std::move(events_.front());
  events_.pop_front();
  return e;
}

void KeyDecoder::feed(std::uint8_t byte) {
  idle_ms_ = 0;
  if (paste_) {
    paste(byte);
  } else {
    dispatch(byte);
  }
}

void KeyDecoder::dispatch(std::uint8_t byte) {
  switch (state_) {
    case State::ground: ground(byte); break;
    case State::escape: escape(byte); break;
    case State::csi: csi(byte); break;
    case State::ss3: ss3(byte); break;
    case State::linux_f: linux_f(byte); break;
    case State::mouse:
      if (--mouse_left_ == 0) reset();
      break;
    case State::utf8: utf8(byte); break;
    case State::dcs:
    case State::dcs_escape: dcs(byte); break;
  }
}

// Drops the unfinished sequence and decodes `byte` afresh.
void KeyDecoder::restart(std::uint8_t byte) {
  reset();
  if (paste_) {
    paste_text(byte);
  } else {
    ground(byte);
  }
}

void KeyDecoder::reset() {
  state_ = State::ground;
  raw_.clear();
  params_.clear();
}

void KeyDecoder::emit(Key key, Modifiers mods, std::uint8_t text) {
  KeyEvent e;
  e.key = key;
  e.mods = mods;
  e.text = text;
  e.raw = std::move(raw_);
  events_.push_back(std::move(e));
  reset();
}

void KeyDecoder::ground(std::uint8_t byte) {
  raw_.assign(1, static_cast<char>(byte));
  if (byte == 0x1B) {
    state_ = State::escape;
  } else if (byte < 0x20 || byte == 0x7F) {
    emit_control(byte, false);
  } else if (byte < 0x80) {
    emit(Key::character, {}, byte);
  } else {
    utf8_lead(byte);
  }
}

// C0 bytes are the Ctrl+key they are typed with; Enter, Tab and Backspace are keys of their own.
void KeyDecoder::emit_control(std::uint8_t byte, bool alt) {
  Modifiers ctrl{false, true, alt};
  Modifiers plain{false, false, alt};
  switch (byte) {
    case 0x0D: emit(Key::enter, plain); return;
    case 0x09: emit(Key::tab, plain); return;
    case 0x08:
    case 0x7F: emit(Key::backspace, plain); return;
    case 0x00: emit(Key::character, ctrl, '2'); return;
    case 0x1C: emit(Key::character, ctrl, '\\'); return;
    case 0x1D: emit(Key::character, ctrl, ']'); return;
    case 0x1E: emit(Key::character, ctrl, '6'); return;
    case 0x1F: emit(Key::character, ctrl, '-'); return;
    default: emit(Key::character, ctrl, static_cast<std::uint8_t>('a' + byte - 1)); return;
  }
}

void KeyDecoder::escape(std::uint8_t byte) {
  raw_ += static_cast<char>(byte);
  if (byte == '[') {
    state_ = State::csi;
  } else if (byte == 'O') {
    state_ = State::ss3;
  } else if (byte == 'P') {
    state_ = State::dcs;
  } else if (byte == 0x1B) {
    // ESC ESC is one Escape key, and decoding starts again at the second ESC.
    raw_.pop_back();
    emit(Key::escape);
    raw_.assign(1, '\x1b');
    state_ = State::escape;
  } else if (byte < 0x20 || byte == 0x7F) {
    emit_control(byte, true);
  } else if (byte < 0x80) {
    emit(Key::character, {false, false, true}, byte);
  } else {
    raw_.pop_back();
    emit(Key::escape);
    ground(byte);
  }
}

void KeyDecoder::csi(std::uint8_t byte) {
  bool is_private = !params_.empty() && is_private_marker(params_[0]);
  if (byte == '[' && params_.empty()) {
    raw_ += '[';
    state_ = State::linux_f;
  } else if (byte == '$' && !is_private) {
    raw_ += '$';
    finish_csi(byte);  // rxvt Shift+editing key, "CSI 2 $"
  } else if (byte >= 0x20 && byte <= 0x3F) {
    add_param(byte);
  } else if (byte >= 0x40 && byte <= 0x7E) {
    raw_ += static_cast<char>(byte);
    finish_csi(byte);
  } else {
    restart(byte);
  }
}

void KeyDecoder::finish_csi(std::uint8_t final_byte) {
  if (final_byte == 'M' && params_.empty()) {  // X10 mouse report: three raw bytes follow
    state_ = State::mouse;
    mouse_left_ = 3;
    return;
  }
  bool is_private = !params_.empty() && is_private_marker(params_[0]);
  bool has_intermediate = std::any_of(params_.begin(), params_.end(),
                                      [](char c) { return c >= 0x20 && c <= 0x2F; });
  if (is_private || has_intermediate) {
    // Replies to our queries (and mouse reports); counted where the start-up waits on them.
    if (params_[0] == '?' && final_byte == 'c') ++replies_.device_attributes;
    if (params_[0] == '?' && final_byte == 'u') ++replies_.kitty_flags;
    return reset();
  }
  Params p = parse_params(params_);
  int first = p.get(0, 0, 1);
  Modifiers mods = modifiers_of(p.get(1, 0, 1));
  bool release = p.get(1, 1, 1) == 3;
  switch (final_byte) {
    case '~':
    case '$':
    case '^':
    case '@':
      return finish_tilde(final_byte, first, p.get(2, 0, 0), mods, release);
    case 'u':
      if (release) return reset();
      return emit_code(static_cast<std::uint32_t>(p.get(0, 0, 0)),
                       static_cast<std::uint32_t>(p.get(0, 1, 0)), mods);
    case 'R':
      // "CSI row ; col R" is a cursor position report; F3 is "CSI R" or "CSI 1 ; mod R".
      if (p.count != 0 && !(p.count == 2 && first == 1 && p.get(1, 0, 0) >= 2)) return reset();
      break;
    default:
      break;
  }
  auto named = key_tables::csi_letter_key(final_byte);
  if (release) return reset();
  if (!named) {
    // Focus, status and window reports are not keys.
    bool report =
        std::string_view("IOntx").find(static_cast<char>(final_byte)) != std::string_view::npos;
    return report ? reset() : emit(Key::none);
  }
  emit(named->key, merge(mods, named->shift, named->ctrl), named->text);
}

// "CSI n ~" and rxvt's variants ending in '$' (Shift), '^' (Ctrl) and '@' (both); n = 200
// starts a bracketed paste and n = 27 is xterm's modifyOtherKeys form "CSI 27 ; mod ; code ~".
void KeyDecoder::finish_tilde(std::uint8_t final_byte, int first, int code, Modifiers mods,
                              bool release) {
  if (first == 200 && final_byte == '~') {
    paste_ = true;
    paste_cr_ = false;
    return reset();
  }
  if (first == 27 && final_byte == '~') return emit_code(static_cast<std::uint32_t>(code), 0, mods);
  auto named = key_tables::tilde_key(first, options_.linux_console);
  if (release) return reset();
  if (!named) return emit(Key::none);
  bool shift = final_byte == '$' || final_byte == '@';
  bool ctrl = final_byte == '^' || final_byte == '@';
  emit(named->key, merge(mods, named->shift || shift, named->ctrl || ctrl));
}

// A key given by number (kitty CSI u, modifyOtherKeys): a Unicode character or a kitty key.
void KeyDecoder::emit_code(std::uint32_t code, std::uint32_t shifted_code, Modifiers mods) {
  switch (code) {
    case 9: return emit(Key::tab, mods);
    case 13: return emit(Key::enter, mods);
    case 27: return emit(Key::escape, mods);
    case 8:
    case 127: return emit(Key::backspace, mods);
    default: break;
  }
  if (code >= 57344 && code <= 63743) {  // kitty's private-use key numbers
    auto named = key_tables::kitty_key(code, mods.shift);
    if (!named) return emit(Key::none);
    return emit(named->key, mods, named->text);
  }
  if (mods.shift && shifted_code != 0) code = shifted_code;
  if (mods.shift && code >= 'a' && code <= 'z') code -= 'a' - 'A';
  if (code < 0x20) return emit(Key::none);
  auto byte = cp437_from_unicode(static_cast<char32_t>(code));
  if (!byte) return emit(Key::uncoded_character, mods);
  emit(Key::character, mods, *byte);
}

// An overlong sequence is read to its end and dropped there: it is marked as private.
void KeyDecoder::add_param(std::uint8_t byte) {
  if (params_.size() >= max_params) {
    params_[0] = '<';
    return;
  }
  raw_ += static_cast<char>(byte);
  params_ += static_cast<char>(byte);
}

void KeyDecoder::ss3(std::uint8_t byte) {
  if (byte >= '0' && byte <= ';') {
    add_param(byte);
  } else if (byte >= 0x40 && byte <= 0x7E) {
    raw_ += static_cast<char>(byte);
    finish_ss3(byte);
  } else {
    restart(byte);
  }
}

void KeyDecoder::finish_ss3(std::uint8_t final_byte) {
  if (!params_.empty() && params_[0] == '<') return reset();
  Params p = parse_params(params_);
  // "ESC O 5 A" and "ESC O 1 ; 5 A" both carry the modifier last.
  Modifiers mods = modifiers_of(p.count >= 2 ? p.get(1, 0, 1) : p.get(0, 0, 1));
  auto named = key_tables::ss3_key(final_byte);
  if (!named) return emit(Key::none);
  emit(named->key, merge(mods, named->shift, named->ctrl), named->text);
}

void KeyDecoder::linux_f(std::uint8_t byte) {
  raw_ += static_cast<char>(byte);
  constexpr Key keys[] = {Key::f1, Key::f2, Key::f3, Key::f4, Key::f5};
  if (byte >= 'A' && byte <= 'E') return emit(keys[byte - 'A']);
  if (byte < 0x20 || byte >= 0x7F) return restart(byte);
  emit(Key::none);
}

// A device control string. Only a status report is expected ("ESC P 1 $ r ... ESC \\", the
// answer to DECRQSS): ESC P followed by anything but a digit or '$' is Alt+P, and the byte is
// decoded afresh. The string ends at ST (ESC \\ or 9Ch) or BEL; CAN and SUB cancel it.
void KeyDecoder::dcs(std::uint8_t byte) {
  if (state_ == State::dcs_escape) {
    if (byte == '\\') return finish_dcs();
    return restart(byte);
  }
  if (params_.empty() && byte != '$' && !(byte >= '0' && byte <= '9')) {
    emit(Key::character, {false, false, true}, 'P');
    return ground(byte);
  }
  if (byte == 0x1B) {
    state_ = State::dcs_escape;
  } else if (byte == 0x9C || byte == 0x07) {
    finish_dcs();
  } else if (byte == 0x18 || byte == 0x1A) {
    reset();
  } else if (params_.size() < max_params) {
    params_ += static_cast<char>(byte);
  }
}

// "Ps $ r N SP q": the cursor style; a report without it (an invalid request) tells nothing.
void KeyDecoder::finish_dcs() {
  const std::string_view text = params_;
  const std::size_t at = text.find("$r");
  if (at != std::string_view::npos) {
    const std::string_view value = text.substr(at + 2);
    const bool style = value.size() >= 3 && value.size() <= 4 && value.substr(value.size() - 2) == " q" &&
                       std::all_of(value.begin(), value.end() - 2, [](char c) { return c >= '0' && c <= '9'; });
    if (style) replies_.cursor_style = parse_params(value.substr(0, value.size() - 2)).get(0, 0, 0);
  }
  reset();
}

void KeyDecoder::utf8_lead(std::uint8_t byte) {
  if (byte >= 0xC2 && byte <= 0xDF) {
    utf8_left_ = 1, code_point_ = byte & 0x1F, code_point_min_ = 0x80;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    utf8_left_ = 2, code_point_ = byte & 0x0F, code_point_min_ = 0x800;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    utf8_left_ = 3, code_point_ = byte & 0x07, code_point_min_ = 0x10000;
  } else {
    return reset();  // not a lead byte
  }
  state_ = State::utf8;
}

void KeyDecoder::utf8(std::uint8_t byte) {
  if ((byte & 0xC0) != 0x80) return restart(byte);
  raw_ += static_cast<char>(byte);
  code_point_ = (code_point_ << 6) | (byte & 0x3F);
  if (--utf8_left_ > 0) return;
  bool valid = code_point_ >= code_point_min_ && code_point_ <= 0x10FFFF &&
               !(code_point_ >= 0xD800 && code_point_ <= 0xDFFF);
  if (!valid) return reset();
  auto cp = cp437_from_unicode(code_point_);
  if (cp) return emit(Key::character, {}, *cp);
  // A character without a byte is a key without a word, typed or pasted: the bell tells.
  emit(Key::uncoded_character);
}

// Inside a bracketed paste everything but the end marker is text: CR, LF and CR LF are one
// Enter, Tab is kept, other controls and ESC are dropped, so a paste can never run commands.
void KeyDecoder::paste(std::uint8_t byte) {
  if (byte == static_cast<std::uint8_t>(paste_end[paste_end_.size()])) {
    paste_end_ += static_cast<char>(byte);
    if (paste_end_.size() == paste_end.size()) {
      paste_ = false;
      paste_end_.clear();
      reset();
    }
    return;
  }
  if (!paste_end_.empty()) {  // not the end marker after all: the ESC is dropped, the rest is text
    std::string held = paste_end_.substr(1);
    paste_end_.clear();
    for (char c : held) paste_text(static_cast<std::uint8_t>(c));
    return paste(byte);
  }
  paste_text(byte);
}

void KeyDecoder::paste_text(std::uint8_t byte) {
  if (state_ == State::utf8) return utf8(byte);
  bool after_cr = paste_cr_;
  paste_cr_ = byte == '\r';
  raw_.assign(1, static_cast<char>(byte));
  if (byte == '\n' && after_cr) return reset();
  if (byte == '\r' || byte == '\n') return emit(Key::enter);
  if (byte == '\t') return emit(Key::tab);
  if (byte < 0x20 || byte == 0x7F) return reset();
  if (byte < 0x80) return emit(Key::character, {}, byte);
  utf8_lead(byte);
}

int KeyDecoder::deadline_ms() const {
  int limit = -1;
  switch (state_) {
    case State::ground: break;
    case State::escape: limit = options_.escape_timeout_ms; break;
    default: limit = options_.sequence_timeout_ms; break;
  }
  if (paste_ && (limit < 0 || options_.paste_timeout_ms < limit)) {
    limit = options_.paste_timeout_ms;
  }
  return limit < 0 ? -1 : std::max(0, limit - idle_ms_);
}

void KeyDecoder::elapsed(int ms) {
  idle_ms_ += std::max(0, ms);
  while (holding() && deadline_ms() == 0) on_timeout();
}

void KeyDecoder::on_timeout() {
  if (paste_ && idle_ms_ >= options_.paste_timeout_ms) {  // the end marker was lost
    paste_ = false;
    paste_end_.clear();
    return reset();
  }
  if (state_ == State::escape) return emit(Key::escape);
  if (state_ == State::dcs && params_.empty()) {
    return emit(Key::character, {false, false, true}, 'P');  // Alt+P (Shift held)
  }
  if ((state_ == State::csi || state_ == State::ss3) && params_.empty()) {
    // "ESC [" or "ESC O" and nothing more: the user typed Alt+[ or Alt+O.
    return emit(Key::character, {false, false, true}, state_ == State::csi ? '[' : 'O');
  }
  reset();
}

}  // namespace host
