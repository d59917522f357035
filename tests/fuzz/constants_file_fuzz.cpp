// Any bytes as a constants file: what reads as a table is written back and read again, and the
// second table equals the first.
#include <cstddef>
#include <cstdint>

#include "channels/constants_file.h"
#include "fuzz_input.h"
#include "platform/runtime/runtime_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace veltrane;
  channels::ChannelTable first;
  try {
    first = channels::ParseConstants(fuzz::TextOf(data, size), "FUZZ.CON");
  } catch (const runtime::RuntimeError&) {
    return 0;  // not a whole constants file
  }
  std::string written;
  try {
    written = channels::ConstantsFileContent(first);
  } catch (const runtime::RuntimeError&) {
    return 0;  // a name the file cannot store is refused, not written
  }
  const channels::ChannelTable second = channels::ParseConstants(written, "FUZZ.CON");
  fuzz::Require(second == first, "a written table reads back as it was");
  return 0;
}
