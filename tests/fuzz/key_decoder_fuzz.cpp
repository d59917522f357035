// SPDX-License-Identifier: MIT
// Any sequence of terminal inputs through the key decoder: at most two events each, and every
// event's key text as the program reads it is one character or a NUL and a scan code.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz_input.h"
#include "platform/frontend/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace veltrane;
  constexpr std::size_t kInputBytes = 5;  // four of the code, one of flags
  for (std::size_t at = 0; at + kInputBytes <= size; at += kInputBytes) {
    frontend::TerminalInput input;
    std::memcpy(&input.code, data + at, sizeof input.code);
    input.key_code = (data[at + 4] & 1) != 0;
    input.after_escape = (data[at + 4] & 2) != 0;
    const std::vector<frontend::Event> events = frontend::DecodeKey(input);
    fuzz::Require(events.size() <= 2, "at most two events an input");
    for (const frontend::Event& event : events) {
      if (!event.IsKey()) continue;
      const std::string text = event.KeyText();
      fuzz::Require(text.size() == 1 || (text.size() == 2 && text[0] == '\0'), "a key's text");
    }
  }
  return 0;
}
