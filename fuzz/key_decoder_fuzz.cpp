// Terminal input decoder: arbitrary bytes with quiet times between them. Byte FFh followed by
// n means n*8 ms of quiet (FFh itself never starts a valid sequence, so nothing is lost).
// After enough quiet every held byte must be decided.
#include "fuzz/fuzz_target.hpp"
#include "host/key_decoder.hpp"

namespace {

constexpr std::uint8_t quiet_marker = 0xFF;
constexpr int long_quiet_ms = 5000;  // beyond every timeout of the decoder

void drain(host::KeyDecoder& decoder) {
  while (decoder.has_event()) {
    const host::KeyEvent event = decoder.take();
    fuzz::check(!event.raw.empty() || event.key != host::Key::none, "an event names a key or its bytes");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  host::KeyDecoder decoder;
  fuzz::Input in(data, size);
  while (!in.empty()) {
    const std::uint8_t b = in.byte();
    if (b == quiet_marker) {
      decoder.elapsed(in.byte() * 8);
    } else {
      decoder.feed(b);
    }
    const int deadline = decoder.deadline_ms();
    fuzz::check(deadline >= -1, "deadline is -1 or a wait");
    drain(decoder);
  }
  decoder.elapsed(long_quiet_ms);
  decoder.elapsed(long_quiet_ms);
  drain(decoder);
  fuzz::check(!decoder.holding(), "long quiet decides every held byte");
  fuzz::check(decoder.deadline_ms() == -1, "nothing waits after long quiet");
  return 0;
}
