// P printing through a real print scheduler: the editor with the printer of --printer-queue,
// a private scheduler and a PDF queue. Skips where the scheduler cannot be started here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "host/printers.hpp"
#include "tests/app/print_scheduler.hpp"
#include "tests/support/headless_editor.hpp"

namespace {

namespace fs = std::filesystem;
using print_test::PrintScheduler;
using print_test::run_command;

constexpr int pdf_timeout_ms = 30000;

class PrintQueue : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string why = scheduler.start();
    if (!why.empty()) GTEST_SKIP() << "no private print scheduler: " << why;
  }

  void add_queue(const std::string& name, bool enabled) {
    const std::string why = scheduler.add_pdf_queue(name, enabled);
    if (!why.empty()) GTEST_SKIP() << "no PDF queue: " << why;
  }

  // An editor on BUF.TXT holding `text`, printing to `printer`.
  static std::unique_ptr<testing_support::HeadlessEditor> editor(host::PrinterSink& printer,
                                                                 const std::string& text) {
    testing_support::EditorOptions options = testing_support::edit_options("BUF.TXT");
    options.printer = &printer;
    auto ed = std::make_unique<testing_support::HeadlessEditor>(options);
    ed->write_file("buf.txt", text);
    return ed;
  }

  PrintScheduler scheduler;
};

// A PDF's page count from pdfinfo; 0 when it is not a PDF, -1 when pdfinfo is missing.
int pdf_pages(const fs::path& pdf) {
  std::ifstream in(pdf, std::ios::binary);
  std::string head(4, '\0');
  in.read(head.data(), 4);
  if (head != "%PDF") return 0;
  if (print_test::find_program("pdfinfo").empty()) return -1;
  const std::string info = run_command({"pdfinfo", pdf.string()}).output;
  const std::size_t at = info.find("Pages:");
  return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 6);
}

// Sets an environment variable for the scope of the object.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    if (old != nullptr) old_ = old;
    ::setenv(name, value, 1);
  }
  ~ScopedVariable() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST_F(PrintQueue, EachPrintedSectionArrivesAsItsOwnJob) {
  add_queue("merivex_pdf", true);
  host::QueuePrinter printer("merivex_pdf");
  auto ed = editor(printer, "FIRST SECTION\r\ncaf\x82 costs \xAB\r\nSECOND SECTION\r\n");
  ed->keys("P1<Enter>2<Enter>");
  ed->keys("P3<Enter>3<Enter>");
  EXPECT_EQ(ed->row_text(0).substr(0, 5), "LINE:") << ed->screen_text();

  const std::vector<fs::path> pdfs = scheduler.wait_for_pdfs(2, pdf_timeout_ms);
  ASSERT_EQ(pdfs.size(), 2u) << scheduler.log();
  // UTF-8 with LF line ends, ending at the form feed.
  EXPECT_EQ(scheduler.job_document(1), "FIRST SECTION\ncaf\xc3\xa9 costs \xc2\xbd\n\f");
  EXPECT_EQ(scheduler.job_document(2), "SECOND SECTION\n\f");
  for (const fs::path& pdf : pdfs) {
    const int pages = pdf_pages(pdf);
    EXPECT_TRUE(pages == 1 || pages == -1) << pdf << ": " << pages << " pages";  // no blank page
  }
}

TEST_F(PrintQueue, ReadyOnlyWhenTheDestinationAcceptsJobs) {
  add_queue("merivex_pdf", true);
  add_queue("merivex_off", false);  // a new queue that was never enabled rejects jobs
  struct Case {
    const char* name;
    bool ready;
  };
  const Case before_default[] = {
      {"merivex_pdf", true}, {"merivex_off", false}, {"merivex_none", false}, {"default", false}};
  for (const Case& c : before_default) EXPECT_EQ(host::QueuePrinter(c.name).ready(), c.ready) << c.name;

  ASSERT_EQ(scheduler.admin("lpadmin", {"-d", "merivex_pdf"}).status, 0);
  host::QueuePrinter default_printer("default");
  {
    ScopedVariable german("LANG", "de_DE.UTF-8");  // lpstat answers in German then
    EXPECT_TRUE(default_printer.ready());
    EXPECT_TRUE(host::QueuePrinter("merivex_pdf").ready());
  }
  for (char c : std::string("BY DEFAULT\r\n\f\r\n")) {
    default_printer.write(static_cast<std::uint8_t>(c));
  }
  default_printer.end_job();
  const std::vector<fs::path> pdfs = scheduler.wait_for_pdfs(1, pdf_timeout_ms);
  ASSERT_EQ(pdfs.size(), 1u) << scheduler.log();
  EXPECT_EQ(scheduler.job_document(1), "BY DEFAULT\n\f");

  ASSERT_EQ(scheduler.admin("cupsreject", {"merivex_pdf"}).status, 0);
  EXPECT_FALSE(default_printer.ready());
}

TEST_F(PrintQueue, PrintingToAQueueThatIsNotReadySaysSoAndSendsNothing) {
  add_queue("merivex_off", false);
  for (const char* name : {"merivex_off", "merivex_none"}) {
    host::QueuePrinter printer(name);
    auto ed = editor(printer, "L1\r\nL2\r\n");
    ed->keys("P1<Enter>2<Enter>");
    EXPECT_TRUE(has(ed->row_text(0), "PRINTER NOT READY")) << name << "\n" << ed->screen_text();
    ed->keys(" ");
    EXPECT_EQ(ed->row_text(0).substr(0, 5), "LINE:");
  }
  EXPECT_EQ(run_command({"lpstat", "-W", "all", "-o"}).output, "");  // no job, not even a failed one
}

}  // namespace
