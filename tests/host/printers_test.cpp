/*
 * Tests a printer that appends to a file and one that hands jobs to a print queue, with small
 * shell scripts taking the place of lp and lpstat. Bytes go in through write(), and end_job()
 * completes a job; for a queue the text is converted to UTF-8 and piped to the lp program. Tests
 * that touch the disk own a TempDir, whose paths reach the printers as constructor arguments. The
 * conversion is also checked directly through printable_utf8().
 */
#include "host/printers.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

struct TempDir {
  fs::path path;
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "merivex-printers-XXXXXX").string();
    // mkdtemp() replaces the X's in place, so it needs the string's writable buffer.
    path = ::mkdtemp(pattern.data());
  }
  ~TempDir() { fs::remove_all(path); }
  std::string file(const std::string& name) const { return (path / name).string(); }
};

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_script(const std::string& path, const std::string& body) {
  // The temporary stream is closed at the end of this statement; a script still open for writing
  // could fail to start.
  std::ofstream(path) << "#!/bin/sh\n" << body;
  ::chmod(path.c_str(), 0755);
}

TEST(FilePrinter, AppendsEveryByteUnchanged) {
  TempDir dir;
  std::string path = dir.file("out.prn");
  std::ofstream(path) << "old";
  std::string bytes;
  // All 256 values, so a translated line end or a string cut at NUL would show.
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  {
    host::FilePrinter p(path);
    EXPECT_TRUE(p.ready());
    for (char c : bytes) p.write(static_cast<std::uint8_t>(c));
    p.end_job();
    EXPECT_EQ(read_file(path), "old" + bytes);
    p.write('x');
  }  // the rest is written on destruction
  EXPECT_EQ(read_file(path), "old" + bytes + "x");
}

TEST(FilePrinter, NotReadyWhereNothingCanBeAppended) {
  TempDir dir;
  EXPECT_FALSE(host::FilePrinter(dir.path.string()).ready());           // a directory
  EXPECT_FALSE(host::FilePrinter(dir.file("missing/out.prn")).ready());  // no such directory
}

TEST(QueuePrinter, ConvertsTheJobText) {
  // A CR is dropped only before LF; the lone one at the end stays.
  EXPECT_EQ(host::printable_utf8("ab\r\ncd\r\n\f\tx\r"), "ab\ncd\n\f\tx\r");
  EXPECT_EQ(host::printable_utf8("\x82\xc9\x01\x1b"), "\xc3\xa9\xe2\x95\x94\xe2\x98\xba\xe2\x86\x90");
  // UTF-8 text keeps its characters; a byte that is no part of one is taken as code page 437,
  // so the job is UTF-8 whatever the buffer held.
  EXPECT_EQ(host::printable_utf8("\xe2\x82\xac \xc3\xa9\r\n", true), "\xe2\x82\xac \xc3\xa9\n");
  // 82h alone is é. E2 82 lacks its third byte, so each is converted by itself, to Γ and é, and
  // 01h becomes ☺.
  EXPECT_EQ(host::printable_utf8("\x82\xe2\x82\x01", true), "\xc3\xa9\xce\x93\xc3\xa9\xe2\x98\xba");
}

TEST(QueuePrinter, EndsTheJobAtItsLastFormFeed) {
  // A printed section ends "\f\r\n"; a line after the last form feed prints a blank page.
  EXPECT_EQ(host::printable_utf8("a\r\n\f\r\n"), "a\n\f");
  // Only the blank lines after the last form feed go; the line end after the first one stays.
  EXPECT_EQ(host::printable_utf8("a\f\r\nb\r\n\f\r\n\r\n"), "a\f\nb\n\f");
  EXPECT_EQ(host::printable_utf8("a\f\r\nb\r\n"), "a\f\nb\n");  // no form feed at the end
  EXPECT_EQ(host::printable_utf8("\r\n"), "\n");
}

TEST(QueuePrinter, SendsOneJobPerSectionWithoutAShell) {
  TempDir dir;
  std::string lp = dir.file("lp");
  // Numbers a job by the files already there. Each job leaves two, .args and .data, so the three
  // jobs are 0, 2 and 4; this needs end_job() to wait until lp has finished.
  write_script(lp, "n=$(ls " + dir.path.string() + " | grep -c job)\n"
               "printf '%s\\n' \"$#\" \"$@\" > " + dir.path.string() + "/job$n.args\n"
               "cat > " + dir.path.string() + "/job$n.data\necho 'request id is x-1'\n");
  // The blanks and the semicolon must reach lp inside one argument, hence the count of 2 in
  // job0.args.
  host::QueuePrinter p("my queue; rm -rf /", lp, "lpstat");
  for (char c : std::string("line 1\r\n\x82\r\n")) p.write(static_cast<std::uint8_t>(c));
  p.end_job();
  p.write('x');
  p.end_job();
  EXPECT_EQ(read_file(dir.file("job0.args")), "2\n-d\nmy queue; rm -rf /\n");
  EXPECT_EQ(read_file(dir.file("job0.data")), "line 1\n\xc3\xa9\n");
  EXPECT_EQ(read_file(dir.file("job2.data")), "x");

  host::QueuePrinter d("default", lp, "lpstat");
  d.write('y');
  d.end_job();
  EXPECT_EQ(read_file(dir.file("job4.args")), "0\n");  // plain lp: the default queue
}

TEST(QueuePrinter, ReadyWhenTheQueueAcceptsJobs) {
  TempDir dir;
  std::string lpstat = dir.file("lpstat");
  // With "-d" alone $2 is empty, so the first pattern ends in a blank.
  write_script(lpstat,
               "case \"$1 $2\" in\n"
               "  '-d ') echo 'system default destination: office' ;;\n"
               "  '-a office') echo 'office accepting requests since Mon' ;;\n"
               "  '-a paused') echo 'paused not accepting requests since Mon -' ;;\n"
               "  *) echo 'lpstat: Invalid destination name' >&2; exit 1 ;;\n"
               "esac\n");
  EXPECT_TRUE(host::QueuePrinter("office", "lp", lpstat).ready());
  EXPECT_TRUE(host::QueuePrinter("default", "lp", lpstat).ready());
  EXPECT_FALSE(host::QueuePrinter("paused", "lp", lpstat).ready());
  EXPECT_FALSE(host::QueuePrinter("nowhere", "lp", lpstat).ready());
  EXPECT_FALSE(host::QueuePrinter("office", "lp", dir.file("no-such-program")).ready());
}

TEST(QueuePrinter, ReadsLpstatInTheCLocale) {
  TempDir dir;
  std::string lpstat = dir.file("lpstat");
  // Answers in English only under LC_ALL=C, so ready() can succeed here only if it sets that for
  // the program it runs, whatever the caller's locale.
  write_script(lpstat, "if [ \"$LC_ALL\" = C ]; then echo 'office accepting requests since Mon'\n"
                       "else echo 'office akzeptiert Anfragen seit Mon'; fi\n");
  const char* old = std::getenv("LC_ALL");
  // Copied because setenv() may invalidate the pointer getenv() returned.
  const std::string saved = old != nullptr ? old : "";
  ::setenv("LC_ALL", "de_DE.UTF-8", 1);
  const bool ready = host::QueuePrinter("office", "lp", lpstat).ready();
  if (old != nullptr) {
    ::setenv("LC_ALL", saved.c_str(), 1);
  } else {
    ::unsetenv("LC_ALL");
  }
  EXPECT_TRUE(ready);
}

}  // namespace
