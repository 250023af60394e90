// The built programs started as a user starts them: exit status and the one line on stderr.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// The test binary must sit one folder below the programs: for /b/tests/t the two parent_path()
// calls give /b, and the result is /b/merivex-pc. Starting from /proc/self/exe makes this
// independent of the working directory.
fs::path program(const char* name) {
  return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / name;
}

struct Outcome {
  int status;
  std::string out, err;
};

// Runs the program with `args` (trusted test text) and standard input from /dev/null.
Outcome run(const char* name, const std::string& args) {
  const fs::path dir = fs::temp_directory_path();
  // The process id keeps test processes running at the same time from overwriting each other's
  // files. Within one process the runs follow one another, and each removes its pair.
  const fs::path out = dir / ("merivex-out-" + std::to_string(getpid()));
  const fs::path err = dir / ("merivex-err-" + std::to_string(getpid()));
  const std::string command = program(name).string() + " " + args + " </dev/null >" + out.string() +
                              " 2>" + err.string();
  const int raw = std::system(command.c_str());
  auto slurp = [](const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  // std::system() returns a wait status, so the exit code has to be unpacked; -1 stands for a
  // shell that did not exit normally. Both files are read here, before they are removed.
  Outcome r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
  fs::remove(out);
  fs::remove(err);
  return r;
}

// Counts newlines, so an unfinished last line adds nothing: "a" without a newline gives 0.
int lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

TEST(Program, StopsWithOneLineAndItsStatus) {
  struct Case {
    const char* program;
    const char* args;
    int status;
    const char* err_part;
  };
  const Case cases[] = {
      {"merivex-pc", "--bogus", 2, "merivex-pc: unknown option --bogus"},
      {"merivex-49", "--mono", 2, "merivex-49: unknown option --mono"},
      {"merivex-pc", "--memory 12", 2, "--memory needs KB"},
      {"merivex-pc", "--drive D=/no/such/dir x.txt", 1, "drive D: /no/such/dir is not a directory"},
      {"merivex-pc", "x.txt", 1, "merivex-pc: standard input is not a terminal"},
      {"merivex-pc", "--drive C=/tmp /etc/x", 2, "/etc/x lies on no drive"},
      {"merivex-49", "--keys", 1, "merivex-49: standard input and output must be a terminal"},
  };
  const std::string long_name = "/" + std::string(130, 'a');
  // Case holds bare pointers, so long_name must outlive this entry and its copy in `all`. The
  // slash and 130 letters make 131 characters, 6 over the limit.
  const Case long_case{"merivex-pc", long_name.c_str(), 2, "NAME is longer than 125 characters"};
  std::vector<Case> all(std::begin(cases), std::end(cases));
  all.push_back(long_case);
  for (const Case& c : all) {
    const Outcome r = run(c.program, c.args);
    EXPECT_EQ(r.status, c.status) << c.args;
    EXPECT_NE(r.err.find(c.err_part), std::string::npos) << r.err;
    EXPECT_EQ(lines(r.err), 1) << r.err;
    EXPECT_EQ(r.out, "") << c.args;
  }
}

TEST(Program, HelpAndVersion) {
  const Outcome help = run("merivex-pc", "--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: merivex-pc"), std::string::npos);
  // It ends with the first steps: help, save and quit, quit without saving.
  const std::string ending = help.out.substr(help.out.rfind("  NAME "));
  // Counted from the last "  NAME " to the end of the help. If that text is absent, substr()
  // throws on npos and the test fails.
  EXPECT_EQ(lines(ending), 4) << ending;
  for (const char* step : {"H shows the help", "Q, S and RETURN", "Q, A and RETURN"}) EXPECT_NE(ending.find(step), std::string::npos) << step;
  const std::string version = run("merivex-49", "--version").out;
  // With position 0, rfind() can match only at the start, so this is a prefix test.
  EXPECT_EQ(version.rfind("merivex-49 (MERIVEX) ", 0), 0u) << version;
  EXPECT_NE(version.find("INT 49h machine (its screen shows VERSION 1.12)\n"), std::string::npos) << version;
}

}  // namespace
