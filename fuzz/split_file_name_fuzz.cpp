// split_file_name over a console with drives A: and C: and a few directories: any name is
// either usable (the buffer's drive and path are then the current ones, and the bare name
// holds no drive or directory) or refused with the drive, directory and buffer as they were.
#include "console/pc/pc_build_values.hpp"
#include "core/paths.hpp"
#include "fuzz/fuzz_target.hpp"
#include "tests/support/fake_console.hpp"

namespace {

constexpr int drive_a = 0;
constexpr int drive_c = 2;

struct Fixture {
  testing_support::FakeEditor fake{console::pc::build_values()};
  Fixture() {
    fake.console.add_drive(drive_a);
    for (const char* dir : {"\\SUB", "\\SUB\\DEEP", "\\X.Y"}) fake.console.add_directory(drive_c, dir);
    fake.console.add_directory(drive_a, "\\FLOPPY");
  }
};

testing_support::FakeEditor& fixture() {
  static Fixture fixture;
  return fixture.fake;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  testing_support::FakeEditor& f = fixture();
  core::Editor& e = f.editor;
  f.console.select_disk(drive_c);
  std::string root = "\\";
  f.console.change_or_get_directory(root, 0, 0);
  e.buffer() = core::EditBuffer{};
  e.buffer().logged_disk = drive_c;
  e.buffer().path.assign(1, '\\');
  const core::EditBuffer before = e.buffer();

  const std::string name(reinterpret_cast<const char*>(data), size);
  const std::string bare = core::split_file_name(e, name);
  const core::EditBuffer& b = e.buffer();
  fuzz::check(e.outcome.op_result == 0 || e.outcome.op_result == 1, "op_result 0 or 1");
  if (e.outcome.op_result == 1) {
    fuzz::check(f.console.drive() == drive_c && f.console.directory(drive_c) == "\\", "refused: location kept");
    fuzz::check(b.logged_disk == before.logged_disk && b.path == before.path, "refused: buffer kept");
    return 0;
  }
  fuzz::check(b.logged_disk == f.console.drive(), "usable: the buffer's drive is current");
  fuzz::check(b.path == f.console.directory(b.logged_disk), "usable: the buffer's path is current");
  fuzz::check(bare.find('\\') == std::string::npos, "usable: a bare name");
  return 0;
}
