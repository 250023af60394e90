// The main of every test program: GoogleTest's own, plus, with --skip-log=FILE, a listener that
// appends one line per skipped test ("name: why") to FILE. ctest passes the option and prints
// the file after the run (tests/skipped_summary.cmake), so a skip says why however the tests
// are run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// The reason a skipped test gave, on one line.
std::string skip_reason(const testing::TestResult& result) {
  std::string why;
  for (int i = 0; i < result.total_part_count(); ++i) {
    const testing::TestPartResult& part = result.GetTestPartResult(i);
    if (part.skipped()) why += part.message();
  }
  for (char& c : why) {
    if (c == '\n') c = ' ';
  }
  return why.empty() ? "no reason given" : why;
}

class SkipLog : public testing::EmptyTestEventListener {
 public:
  explicit SkipLog(std::string path) : path_(std::move(path)) {}

  void OnTestEnd(const testing::TestInfo& test) override {
    if (!test.result()->Skipped()) return;
    // The whole-editor tests run a second time as the INT 49h build, under names ctest
    // prefixes with "int49.".
    const char* build = std::getenv("MERIVEX_TEST_BUILD");
    const std::string prefix = build != nullptr && std::string_view(build) == "int49" ? "int49." : "";
    const std::string line = prefix + test.test_suite_name() + "." + test.name() + ": " +
                             skip_reason(*test.result()) + "\n";
    // One write per line on an O_APPEND file: tests running in parallel never mix lines.
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    [[maybe_unused]] ssize_t n = ::write(fd, line.data(), line.size());
    ::close(fd);
  }

 private:
  std::string path_;
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  constexpr std::string_view option = "--skip-log=";
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]).substr(0, option.size()) == option) {
      testing::UnitTest::GetInstance()->listeners().Append(new SkipLog(argv[i] + option.size()));
    }
  }
  return RUN_ALL_TESTS();
}
