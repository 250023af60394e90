/*
 * Feeds byte strings to KeyDecoder and compares the key events that come out, written as short
 * text, with the expected ones. A table case passes through decode(), which feeds single bytes,
 * hands quiet periods to elapsed() and drains the events after each step, and then through
 * describe(), which turns an event into text. Time is simulated that way, so no test sleeps.
 * Separate tests cover what the text does not show: raw bytes, terminal replies, deadlines, a long
 * paste and random input.
 */
#include "host/key_decoder.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using host::Key;
using host::KeyDecoder;
using host::KeyEvent;

// The enum value is the index, so the names must keep the order and number of the host::Key
// values: Key::left is 8 and picks "left". A key added in the middle of the enum needs its name at
// the same place.
std::string key_name(Key k) {
  static const char* names[] = {
      "none", "char", "enter", "esc", "bs", "tab", "up", "down", "left", "right", "home", "end",
      "pgup", "pgdn", "ins", "del", "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10",
      "kp0", "kp1", "kp2", "kp3", "kp4", "kp5", "kp6", "kp7", "kp8", "kp9", "kp.", "kpenter",
      "kp+", "kp-", "kp*", "kp/", "uncoded"};
  return names[static_cast<int>(k)];
}

// "C-A-S-name", with characters as 'x' or as hex <e1> outside ASCII.
std::string describe(const KeyEvent& e) {
  // Modifiers come in the fixed order C-, A-, S-, which expected strings must follow:
  // Ctrl+Shift+F5 is "C-S-f5", not "S-C-f5".
  std::string s;
  if (e.mods.ctrl) s += "C-";
  if (e.mods.alt) s += "A-";
  if (e.mods.shift) s += "S-";
  if (e.key != Key::character) return s + key_name(e.key);
  if (e.text >= 0x20 && e.text < 0x7F) return s + "'" + static_cast<char>(e.text) + "'";
  char hex[8];
  // Text beyond printable ASCII is a code page 437 byte, so é shows as <82>. The four characters
  // and the NUL fit in the buffer.
  std::snprintf(hex, sizeof hex, "<%02x>", e.text);
  return s + hex;
}

// Feeds `input`; "`N`" stands for N ms of quiet. Returns the events, blank-separated.
std::string decode(KeyDecoder& d, const std::string& input) {
  std::string out;
  auto collect = [&] {
    while (d.has_event()) {
      if (!out.empty()) out += ' ';
      out += describe(d.take());
    }
  };
  for (std::size_t i = 0; i < input.size(); ++i) {
    if (input[i] == '`') {
      // The closing backquote must be there, and a case cannot type a backquote as a key. For
      // "`50`" this calls elapsed(50), and the loop's ++i then steps past the closing mark.
      std::size_t end = input.find('`', i + 1);
      d.elapsed(std::stoi(input.substr(i + 1, end - i - 1)));
      i = end;
    } else {
      d.feed(static_cast<std::uint8_t>(input[i]));
    }
    collect();
  }
  return out;
}

struct Case {
  const char* name;
  // A std::string because input may hold NUL: the "other C0" case starts with one and gives its
  // length, where a plain C string would be empty.
  std::string input;
  const char* events;
};

// A modifier parameter is 1 plus shift 1, alt 2, ctrl 4, so "\x1b[15;6~" has 6 - 1 = 4 + 1 and is
// C-S-f5. Literals such as "\x1b" "a" are split because a hex escape would otherwise take the
// letter as another digit.
const Case cases[] = {
    // plain keys and controls
    {"letters", "aZ ~", "'a' 'Z' ' ' '~'"},
    {"controls", "\x01\x03\x13\x11\x1a\x16\x0f\x0a", "C-'a' C-'c' C-'s' C-'q' C-'z' C-'v' C-'o' C-'j'"},
    {"enter tab backspace", "\r\t\x7f\x08", "enter tab bs bs"},
    {"other C0", std::string("\0\x1c\x1d\x1e\x1f", 5), "C-'2' C-'\\' C-']' C-'6' C-'-'"},
    // ESC, Alt and timeouts
    {"lone escape after timeout", "\x1b`50`", "esc"},
    {"escape escape", "\x1b\x1b`50`", "esc esc"},
    {"escape escape letter", "\x1b\x1b" "a", "esc A-'a'"},
    {"alt letter", "\x1b" "a\x1bZ", "A-'a' A-'Z'"},
    {"alt control", "\x1b\x01\x1b\r", "C-A-'a' A-enter"},
    {"alt bracket", "\x1b[`1000`", "A-'['"},
    {"alt O", "\x1bO`1000`", "A-'O'"},
    {"split sequence", "\x1b[1;`400`5D", "C-left"},
    {"split escape then bracket", "\x1b`30`[A", "up"},
    // legacy xterm and VT
    {"arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", "up down right left"},
    {"modified arrows", "\x1b[1;2A\x1b[1;5D\x1b[1;5C\x1b[1;3B", "S-up C-left C-right A-down"},
    {"home end", "\x1b[H\x1b[F\x1bOH\x1bOF\x1b[1~\x1b[4~\x1b[7~\x1b[8~",
     "home end home end home end home end"},
    {"editing keys", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~\x1b[3;2~\x1b[5;5~", "ins del pgup pgdn S-del C-pgup"},
    {"F1-F4", "\x1bOP\x1bOQ\x1bOR\x1bOS", "f1 f2 f3 f4"},
    {"modified F1-F4", "\x1b[1;2P\x1b[1;5Q\x1b[1;3R\x1b[1;2S\x1bO2P", "S-f1 C-f2 A-f3 S-f4 S-f1"},
    {"F5-F10", "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~", "f5 f6 f7 f8 f9 f10"},
    {"tilde F1-F4 and modified", "\x1b[11~\x1b[13~\x1b[15;2~\x1b[21;5~", "f1 f3 S-f5 C-f10"},
    {"F11 F12 have no name", "\x1b[23~\x1b[24~\x1b[15;6~x", "none none C-S-f5 'x'"},
    {"back tab", "\x1b[Z", "S-tab"},
    // Linux console and rxvt
    {"linux F1-F5", "\x1b[[A\x1b[[E", "f1 f5"},
    {"shifted F3-F10 as tilde", "\x1b[25~\x1b[29~\x1b[34~", "S-f3 S-f6 S-f10"},
    {"rxvt shift and ctrl arrows", "\x1b[a\x1b[d\x1bOc\x1bOb", "S-up S-left C-right C-down"},
    {"rxvt modified tilde", "\x1b[2$\x1b[3^\x1b[5@x", "S-ins C-del C-S-pgup 'x'"},
    // modifyOtherKeys and kitty
    {"mok xterm form", "\x1b[27;2;13~\x1b[27;5;99~", "S-enter C-'c'"},
    {"mok tmux form", "\x1b[13;2u\x1b[9;2u\x1b[65;6u\x1b[99;5u", "S-enter S-tab C-S-'A' C-'c'"},
    {"kitty sub-parameters", "\x1b[13;2:1u\x1b[97;5:2u", "S-enter C-'a'"},
    {"kitty release dropped", "\x1b[97;1:3u\x1b[13;2:3ux", "'x'"},
    {"kitty shifted key", "\x1b[97:65;2u", "S-'A'"},
    {"kitty escape and backspace", "\x1b[27u\x1b[127;5u", "esc C-bs"},
    {"kitty keypad", "\x1b[57407u\x1b[57414u\x1b[57409u\x1b[57419u", "kp8 kpenter kp. up"},
    {"kitty shifted keypad", "\x1b[57419;2u\x1b[57423;2u\x1b[57426;2u\x1b[57427;2u",
     "S-kp8 S-kp7 S-kp. S-kp5"},
    {"kitty unknown keys", "\x1b[57427u\x1b[57441;2u\x1b[57376ux", "none none none 'x'"},
    // application keypad
    {"DECKPAM keypad", "\x1bOx\x1bOr\x1bOn\x1bOo\x1bOM\x1bOk", "kp8 kp2 kp. kp/ kpenter kp+"},
    // replies and reports
    {"replies dropped", "\x1b[?1;2c\x1b[?1u\x1b[5;10R\x1b[I\x1b[Ox", "'x'"},
    {"status reports dropped", "\x1bP1$r2 q\x1b\\\x1bP0$r\x07\x1bP$r" + std::string(80, '1') + "\x1b\\x",
     "'x'"},
    {"alt shift P is no status report", "\x1bPx\x1bP\x1b[A\x1bP`1000`", "A-'P' 'x' A-'P' up A-'P'"},
    {"F3 vs cursor report", "\x1b[R\x1b[1;2R\x1b[1;1R\x1b[2;2R", "f3 S-f3"},
    {"mouse dropped", "\x1b[M !!\x1b[<0;10;5M\x1b[<0;10;5mx", "'x'"},
    {"unknown and long", "\x1b[99~\x1b[" + std::string(80, '1') + "~y", "none 'y'"},
    {"long SS3 dropped", "\x1bO" + std::string(80, '5') + "Ay", "'y'"},
    {"sequence cut by ESC", "\x1b[1;\x1b[A", "up"},
    {"sequence cut by control", "\x1b[1\x01", "C-'a'"},
    // UTF-8
    {"utf8 to code page 437", "\xc3\xa9\xe2\x95\x94\xc3\x9f\xe2\x8c\x82", "<82> <c9> <e1> <7f>"},
    {"utf8 without a byte", "\xe2\x82\xac\xe2\x98\xba\xce\xb2" "a", "uncoded uncoded uncoded 'a'"},
    {"utf8 invalid dropped", "\xc3(\xff\xed\xa0\x80x", "'(' 'x'"},
    {"alt then utf8", "\x1b\xc3\xa9", "esc <82>"},
    // bracketed paste
    {"paste as typed keys", "\x1b[200~ab\r\nc\nd\te\x1b[201~", "'a' 'b' enter 'c' enter 'd' tab 'e'"},
    {"paste drops controls", "\x1b[200~\x01\x1b[A\x7f\x1bx\x1b[201~\x01", "'[' 'A' 'x' C-'a'"},
    {"paste cr cr", "\x1b[200~\r\r\x1b[201~", "enter enter"},
    {"paste utf8", "\x1b[200~\xc3\xa9\xe2\x98\xba\x1b[201~", "<82> uncoded"},
    {"paste split marker", "\x1b[200~a\x1b[2`100`01~b", "'a' 'b'"},
    {"paste lost end", "\x1b[200~a\x01`1000`\x01", "'a' C-'a'"},
};

TEST(KeyDecoder, DecodesSequences) {
  for (const Case& c : cases) {
    KeyDecoder d;
    EXPECT_EQ(decode(d, c.input), c.events) << c.name;
    // A case has to end with nothing half read, which is why some inputs close with a quiet
    // period.
    EXPECT_FALSE(d.holding()) << c.name;
  }
}

TEST(KeyDecoder, LinuxConsoleShiftF1F2) {
  // By default 23~ and 24~ give "none", as the table shows; this option makes them shifted F1 and
  // F2. 25~ is S-f3 either way.
  KeyDecoder d({.linux_console = true});
  EXPECT_EQ(decode(d, "\x1b[23~\x1b[24~\x1b[25~"), "S-f1 S-f2 S-f3");
}

TEST(KeyDecoder, KeepsRawBytes) {
  KeyDecoder d;
  // Nothing is taken while feeding, so the events queue up and keep their own bytes. Neither ESC
  // joins its successor: the first is followed by another ESC, the second by a UTF-8 character, so
  // each comes out alone.
  for (char c : std::string("\x1b[1;5Dq\x1b\x1b\xc3\xa9")) d.feed(static_cast<std::uint8_t>(c));
  EXPECT_EQ(d.take().raw, "\x1b[1;5D");
  EXPECT_EQ(d.take().raw, "q");
  EXPECT_EQ(d.take().raw, "\x1b");
  EXPECT_EQ(d.take().raw, "\x1b");
  EXPECT_EQ(d.take().raw, "\xc3\xa9");
}

TEST(KeyDecoder, CountsReplies) {
  KeyDecoder d;
  // Only the replies matter here, so the returned text is ignored. The two answers ending in "c"
  // are counted, while the cursor style stays -1 until one is reported.
  decode(d, "\x1b[?1u\x1b[?62;22c\x1b[?1;2c");
  EXPECT_EQ(d.replies().kitty_flags, 1);
  EXPECT_EQ(d.replies().device_attributes, 2);
  EXPECT_EQ(d.replies().cursor_style, -1);
  decode(d, "\x1bP1$r2 q\x1b\\");  // the cursor style: steady block
  EXPECT_EQ(d.replies().cursor_style, 2);
  decode(d, "\x1bP0$r\x1b\\\x1bP1$r q\x1b\\");  // invalid requests tell nothing
  EXPECT_EQ(d.replies().cursor_style, 2);
}

// A paste of 200 KB (lines of 99 characters and LF) comes out whole, in order; the key
// after it is a key again.
TEST(KeyDecoder, ALongPasteComesInWhole) {
  std::string line;
  // Cycles through the 94 characters from '!' to '~', so the last five of the 99 are '!' to '%'
  // again. With its LF a line is 100 bytes, and 2048 of them make exactly 200 * 1024.
  for (int i = 0; i < 99; ++i) line += static_cast<char>('!' + i % 94);
  std::string pasted, expected;
  while (pasted.size() < 200 * 1024) {
    pasted += line + "\n";
    expected += line + "\r";
  }
  KeyDecoder d;
  std::string got;
  // The ^A after the end marker must come out as a Ctrl key, noted as '^'. Inside a paste it would
  // be dropped, so its arrival shows that paste mode has ended.
  for (unsigned char c : "\x1b[200~" + pasted + "\x1b[201~\x01") {
    d.feed(c);
    while (d.has_event()) {
      const KeyEvent e = d.take();
      got += e.key == Key::enter ? '\r' : e.mods.ctrl ? '^' : static_cast<char>(e.text);
    }
  }
  EXPECT_EQ(got.size(), expected.size() + 1);
  // Compared inside EXPECT_TRUE so that a failure does not print both long strings.
  EXPECT_TRUE(got == expected + "^") << "the paste differs from what was sent";
}

// A lone ESC is held for 50 ms: after 20 ms, 30 are left, and 29 more do not release it. The '['
// starts a new wait of 1000 ms, so 999 leave 1, and the last one turns the held bytes into Alt+[.
TEST(KeyDecoder, WaitsUntilTheDeadline) {
  KeyDecoder d;
  EXPECT_EQ(d.deadline_ms(), -1);
  EXPECT_EQ(decode(d, "\x1b`20`"), "");
  EXPECT_EQ(d.deadline_ms(), 30);
  EXPECT_EQ(decode(d, "`29`"), "");
  EXPECT_TRUE(d.holding());
  EXPECT_EQ(decode(d, "[`999`"), "");
  EXPECT_EQ(d.deadline_ms(), 1);
  EXPECT_EQ(decode(d, "`1`"), "A-'['");
  EXPECT_EQ(d.deadline_ms(), -1);
}

// Random bytes, heavy in the bytes sequences are made of: nothing crashes, nothing is held
// for ever, and a paste never yields anything but text, Enter and Tab.
TEST(KeyDecoder, SurvivesRandomInput) {
  const std::string alphabet = std::string("\x1b[O;:0123456789~u$^@ABCDPQRSZabcdMm<?>\r\n\t\x01\x7f") +
                               "\xc3\xa9\xe2\x95\x94\xff\x80";
  // The fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 rng(7);
  for (bool in_paste : {false, true}) {
    KeyDecoder d;
    if (in_paste) {
      for (char c : std::string("\x1b[200~")) d.feed(static_cast<std::uint8_t>(c));
    }
    for (int i = 0; i < 200000; ++i) {
      std::uint8_t b = rng() % 4 == 0 ? static_cast<std::uint8_t>(rng())
                                      : static_cast<std::uint8_t>(alphabet[rng() % alphabet.size()]);
      if (in_paste && b == 0x1b) b = 'x';  // keep the paste going
      d.feed(b);
      // At most 79 ms at a time: enough to pass the 50 ms of a lone ESC, but short of the 1000 ms
      // after which a paste counts as over.
      if (rng() % 50 == 0) d.elapsed(static_cast<int>(rng() % 80));
      while (d.has_event()) {
        KeyEvent e = d.take();
        if (in_paste) {
          EXPECT_TRUE(e.key == Key::character || e.key == Key::enter || e.key == Key::tab ||
                      e.key == Key::uncoded_character);
          EXPECT_FALSE(e.mods.ctrl || e.mods.alt);
        }
        if (e.key == Key::character) {
          // Control bytes are reported as a letter or sign with Ctrl set, so a character's text is
          // never below a blank.
          EXPECT_GE(e.text, 0x20);
        }
      }
    }
    // Longer than both waits, so whatever is still held has to be released or dropped.
    d.elapsed(2000);
    while (d.has_event()) d.take();
    EXPECT_FALSE(d.holding());
  }
}

}  // namespace
