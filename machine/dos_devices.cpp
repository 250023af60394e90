// Character devices and the clock: console output (02h), printer output (05h) and time of
// day (2Ch).
#include <chrono>
#include <ctime>

#include "machine/dos.hpp"
#include "machine/machine.hpp"

namespace machine::dos {
namespace {

constexpr std::uint8_t bell = 0x07, line_feed = 0x0A, form_feed = 0x0C, carriage_return = 0x0D;
constexpr double ticks_per_second = 1193180.0 / 65536.0;  // the PC timer, about 18.2 Hz

host::TimeOfDay host_time_of_day(Machine& m) {
  if (m.ports.clock != nullptr) return m.ports.clock->time_of_day();
  auto now = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm tm {};
  localtime_r(&t, &tm);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) % 1000;
  return {tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms.count() / 10)};
}

}  // namespace

// Only the bell has a meaning here: the editor stores its screen straight into video memory.
void console_output(Machine& m, std::uint8_t ch) {
  if (ch == bell && m.ports.terminal != nullptr) m.ports.terminal->bell();
}

// A printed section ends with a form feed and CR LF; the sink's job ends after that line
// feed (or before any other byte that follows the form feed), so that a print queue gets
// one job per section.
void printer_output(Machine& m, std::uint8_t ch) {
  host::PrinterSink* printer = m.ports.printer;
  if (printer == nullptr) return;
  bool& after_form_feed = m.dos.printer_after_form_feed;
  if (after_form_feed && ch != carriage_return && ch != line_feed) {
    printer->end_job();
    after_form_feed = false;
  }
  printer->write(ch);
  if (ch == form_feed) after_form_feed = true;
  if (after_form_feed && ch == line_feed) {
    printer->end_job();
    after_form_feed = false;
  }
}

void printer_text_utf8(Machine& m, bool utf8) {
  if (m.ports.printer != nullptr) m.ports.printer->set_utf8_text(utf8);
}

// The DOS clock counts timer ticks, so hundredths move in steps of about 5.5.
DosTime time_of_day(Machine& m) {
  host::TimeOfDay t = host_time_of_day(m);
  long hundredths = ((t.hour * 60L + t.minute) * 60 + t.second) * 100 + t.hundredths;
  long ticks = static_cast<long>(hundredths * ticks_per_second / 100.0);
  long shown = static_cast<long>(ticks * 100.0 / ticks_per_second);
  if (shown / 100 != hundredths / 100) shown = hundredths / 100 * 100;  // keep the second
  return DosTime{static_cast<std::uint8_t>(t.hour), static_cast<std::uint8_t>(t.minute),
                 static_cast<std::uint8_t>(t.second), static_cast<std::uint8_t>(shown % 100)};
}

}  // namespace machine::dos
