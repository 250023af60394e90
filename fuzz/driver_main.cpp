// The plain driver for a fuzz target, for compilers without libFuzzer and for the test run:
//   TARGET [--seconds S] [--runs R] [--seed N] [--keep DIR] PATH...
// Runs every file of each PATH (a file or a directory: the corpus), then, for S seconds or
// R inputs, whichever ends first, inputs made by mutating corpus entries (flips, insertions,
// deletions, splices, random runs). The inputs follow from the seed: the environment's
// MERIVEX_FUZZ_SEED, else --seed, else a random one; it is printed before the first, so a
// run is repeated with the same seed and runs. An input that crashes or breaks an invariant
// is written to DIR (default ".") as crash-<pid>, so it can become a corpus file.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "fuzz/fuzz_target.hpp"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The input being run and where to keep it if the run dies: read by the death handlers.
const Bytes* current_input = nullptr;
char crash_path[4096] = "crash";

void keep_current_input() {
  if (current_input == nullptr) return;
  const int fd = ::open(crash_path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  [[maybe_unused]] ssize_t n = ::write(fd, current_input->data(), current_input->size());
  ::close(fd);
  static const char note[] = "fuzz driver: input kept in ";
  [[maybe_unused]] ssize_t m = ::write(2, note, sizeof note - 1);
  m = ::write(2, crash_path, std::strlen(crash_path));
  m = ::write(2, "\n", 1);
}

void on_fatal_signal(int sig) {
  keep_current_input();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

void install_death_handlers(const std::string& keep_dir) {
  std::snprintf(crash_path, sizeof crash_path, "%s/crash-%d", keep_dir.c_str(), ::getpid());
  for (int sig : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) ::signal(sig, on_fatal_signal);
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_set_death_callback(keep_current_input);
#endif
}

Bytes read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void run(const Bytes& input) {
  current_input = &input;
  LLVMFuzzerTestOneInput(input.data(), input.size());
  current_input = nullptr;
}

std::vector<Bytes> load_corpus(const std::vector<std::string>& paths) {
  std::vector<Bytes> corpus;
  for (const std::string& p : paths) {
    if (fs::is_directory(p)) {
      std::vector<fs::path> files;
      for (const auto& entry : fs::directory_iterator(p)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
      }
      std::sort(files.begin(), files.end());
      for (const fs::path& f : files) corpus.push_back(read_bytes(f));
    } else {
      corpus.push_back(read_bytes(p));
    }
  }
  if (corpus.empty()) corpus.push_back({});
  return corpus;
}

// One random change of `b`; `other` is spliced in now and then.
void mutate(Bytes& b, const Bytes& other, std::mt19937& rng) {
  auto pick = [&](std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
  switch (pick(6)) {
    case 0:
      if (!b.empty()) b[pick(b.size())] ^= static_cast<std::uint8_t>(1u << pick(8));
      break;
    case 1:
      b.insert(b.begin() + static_cast<long>(pick(b.size() + 1)), static_cast<std::uint8_t>(rng()));
      break;
    case 2:
      if (!b.empty()) b.erase(b.begin() + static_cast<long>(pick(b.size())));
      break;
    case 3:
      if (!b.empty()) b[pick(b.size())] = static_cast<std::uint8_t>(rng());
      break;
    case 4: {
      const std::size_t from = pick(other.size() + 1);
      const std::size_t count = pick(other.size() - from + 1);
      b.insert(b.begin() + static_cast<long>(pick(b.size() + 1)), other.begin() + static_cast<long>(from),
               other.begin() + static_cast<long>(from + count));
      break;
    }
    default:
      for (std::size_t n = pick(16); n > 0; --n) b.push_back(static_cast<std::uint8_t>(rng()));
  }
  if (b.size() > 4096) b.resize(4096);
}

void mutate_for(const std::vector<Bytes>& corpus, double seconds, long max_runs, unsigned seed) {
  std::fprintf(stderr, "fuzz driver: seed %u\n", seed);
  std::mt19937 rng(seed);
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  long runs = 0;
  while (runs < max_runs && std::chrono::steady_clock::now() < end) {
    Bytes input = corpus[rng() % corpus.size()];
    for (unsigned k = 1 + rng() % 8; k > 0; --k) mutate(input, corpus[rng() % corpus.size()], rng);
    run(input);
    ++runs;
  }
  std::fprintf(stderr, "fuzz driver: %zu corpus inputs, %ld mutated inputs, seed %u\n", corpus.size(),
               runs, seed);
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 0;
  long max_runs = std::numeric_limits<long>::max();
  unsigned seed = static_cast<unsigned>(std::random_device{}());
  std::string keep_dir = ".";
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--seconds" && i + 1 < argc) seconds = std::stod(argv[++i]);
    else if (arg == "--runs" && i + 1 < argc) max_runs = std::stol(argv[++i]);
    else if (arg == "--seed" && i + 1 < argc) seed = static_cast<unsigned>(std::stoul(argv[++i]));
    else if (arg == "--keep" && i + 1 < argc) keep_dir = argv[++i];
    else paths.push_back(arg);
  }
  if (const char* fixed = std::getenv("MERIVEX_FUZZ_SEED"); fixed != nullptr && *fixed != '\0') {
    seed = static_cast<unsigned>(std::stoul(fixed));
  }
  install_death_handlers(keep_dir);
  const std::vector<Bytes> corpus = load_corpus(paths);
  for (const Bytes& input : corpus) run(input);
  if (seconds > 0 && max_runs > 0) mutate_for(corpus, seconds, max_runs, seed);
  return 0;
}
