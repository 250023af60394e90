// Writes gathered ahead of the host: every use of the handle sees them, the machine's idle
// gives them to the host, a file the host cannot take them into never reports success, and
// a crash of the program still writes them out.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "host/terminal_guard.hpp"
#include "tests/machine/dos_fixture.hpp"

namespace {

using machine::DosError;
using machine::SeekOrigin;
using dos_testing::bytes;
using dos_testing::read_host;
using dos_testing::TempDir;
namespace dos = machine::dos;
namespace fs = std::filesystem;

// Record k of 2048 bytes, unlike every other.
std::string record(int k) {
  std::string r(2048, static_cast<char>('a' + k % 26));
  r.replace(0, 8, std::to_string(100000000 + k).substr(1));
  return r;
}

// Writes records [first, last) on `handle`; all of them taken.
void write_records(machine::Machine& m, std::uint16_t handle, int first, int last) {
  for (int k = first; k < last; ++k) ASSERT_EQ(dos::write_file(m, handle, bytes(record(k))).count, 2048u) << k;
}

std::string records(int first, int last) {
  std::string text;
  for (int k = first; k < last; ++k) text += record(k);
  return text;
}

struct WriteBehindTest : ::testing::Test {
  TempDir c;
  std::unique_ptr<machine::Machine> m = dos_testing::dos_machine(c.path());
  fs::path host_file = c.path() / "big.txt";
};

TEST_F(WriteBehindTest, EveryUseOfTheHandleSeesWhatWasWritten) {
  auto file = dos::create_file(*m, "\\BIG.TXT");
  ASSERT_EQ(file.error, DosError::none);
  write_records(*m, file.handle, 0, 40);  // past one gathered piece
  EXPECT_EQ(dos::seek_file(*m, file.handle, 0, SeekOrigin::current).position, 40u * 2048);
  EXPECT_EQ(dos::seek_file(*m, file.handle, -10, SeekOrigin::current).position, 40u * 2048 - 10);
  std::uint8_t tail[10];
  ASSERT_EQ(dos::read_file(*m, file.handle, tail).count, 10u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(tail), 10), record(39).substr(2038));
  write_records(*m, file.handle, 40, 45);
  EXPECT_EQ(dos::seek_file(*m, file.handle, 0, SeekOrigin::end).position, 45u * 2048);
  write_records(*m, file.handle, 45, 47);
  EXPECT_EQ(dos::seek_file(*m, file.handle, 46 * 2048, SeekOrigin::start).position, 46u * 2048);
  EXPECT_EQ(dos::write_file(*m, file.handle, {}).count, 0u);  // truncates after record 45
  write_records(*m, file.handle, 47, 48);
  EXPECT_EQ(dos::commit_file(*m, file.handle), DosError::none);
  EXPECT_EQ(fs::file_size(host_file), 47u * 2048);
  write_records(*m, file.handle, 48, 49);
  EXPECT_EQ(dos::close_file(*m, file.handle), DosError::none);
  EXPECT_TRUE(read_host(host_file) == records(0, 46) + record(47) + record(48));
}

TEST_F(WriteBehindTest, TheHostHasEveryWrittenByteWhileTheMachineIsIdle) {
  auto file = dos::create_file(*m, "\\BIG.TXT");
  write_records(*m, file.handle, 0, 3);
  dos::settle_files(*m);
  EXPECT_TRUE(read_host(host_file) == records(0, 3));
  dos::close_file(*m, file.handle);
}

// With a file size limit between two gathered pieces, the bytes past it are lost: some write,
// the commit or the close says so, and every later write fails. Run in a child, whose limit
// and signals stay its own.
TEST_F(WriteBehindTest, BytesTheHostCannotTakeAreNeverReportedWritten) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{40000, 40000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    auto file = dos::create_file(*m, "\\BIG.TXT");
    bool failed = false;
    for (int k = 0; k < 30 && !failed; ++k) {
      const auto result = dos::write_file(*m, file.handle, bytes(record(k)));
      failed = result.count != 2048 || result.error != DosError::none;
    }
    failed = failed || dos::commit_file(*m, file.handle) != DosError::none;
    const auto later = dos::write_file(*m, file.handle, bytes(record(0)));
    const bool later_failed = later.count != 2048 || later.error != DosError::none;
    _exit(failed && later_failed ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a lost write was reported written";
}

TEST_F(WriteBehindTest, ACrashStillWritesWhatWasReportedWritten) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
    const int null_fd = ::open("/dev/null", O_RDWR);
    host::terminal_guard::install(null_fd, null_fd, termios{}, "", -1);
    auto file = dos::create_file(*m, "\\BIG.TXT");
    for (int k = 0; k < 20; ++k) dos::write_file(*m, file.handle, bytes(record(k)));
    ::raise(SIGSEGV);
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
  EXPECT_TRUE(read_host(host_file) == records(0, 20));
}

}  // namespace
