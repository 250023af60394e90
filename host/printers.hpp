// Printer sinks of the real host: a file, or a print queue reached through the `lp` command.
#pragma once

#include <string>

#include "host/ports.hpp"

namespace host {

// Appends every byte, unchanged, to a host file (created when missing). Ready when the file
// can be opened for appending. Bytes are buffered and written at end_job (and on destruction).
class FilePrinter : public PrinterSink {
 public:
  explicit FilePrinter(std::string path);
  ~FilePrinter() override;
  bool ready() override;
  void write(std::uint8_t byte) override;
  void end_job() override;

 private:
  bool flush();
  std::string path_;
  std::string pending_;
};

// Collects one printed section and sends it at end_job as one job: `lp -d NAME` (plain `lp`
// for the name "default"), run directly with an argument vector, never through a shell. The
// text goes as UTF-8 with LF line ends: code page 437 glyphs converted, CR LF made LF, form
// feeds and tabs kept, the line ends after the last form feed dropped (they would print a
// blank page). Ready when `lpstat`, run with LC_ALL=C, reports the destination as accepting
// requests. The program names can be replaced (tests).
class QueuePrinter : public PrinterSink {
 public:
  explicit QueuePrinter(std::string name, std::string lp = "lp", std::string lpstat = "lpstat");
  bool ready() override;
  void write(std::uint8_t byte) override;
  void end_job() override;
  void set_utf8_text(bool utf8) override { utf8_text_ = utf8; }

 private:
  std::string name_, lp_, lpstat_;
  std::string job_;
  bool utf8_text_ = false;
};

// The job text QueuePrinter sends for the printed bytes `bytes`. With `utf8_text`, valid
// UTF-8 sequences pass as they are; every other byte is taken as code page 437.
std::string printable_utf8(const std::string& bytes, bool utf8_text = false);

}  // namespace host
