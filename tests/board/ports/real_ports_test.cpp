// SPDX-License-Identifier: MIT
// The real-port access refuses cleanly where the host gives no port access, with a message that
// says why.
#include "board/ports/real_ports.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/runtime/runtime_error.h"

namespace veltrane::board::ports {
namespace {

constexpr const char* kPrefix = "cannot reach the board's ports 0x300-0x30F: ";

TEST(RealPortsTest, RefusalMessages) {
  struct Case {
    int error_number;
    std::string reason;
  };
  const Case cases[] = {
      {EPERM, "Operation not permitted (run as root)"},
      {EACCES, "Operation not permitted (run as root)"},
      {ENOSYS, "the kernel does not allow direct port access here"},
      {EINVAL, "Invalid argument"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error_number);
    EXPECT_EQ(RealPortsRefusal(c.error_number), kPrefix + c.reason);
  }
  EXPECT_EQ(NoPortInstructionsRefusal(),
            std::string(kPrefix) + "this machine has no x86 I/O ports (use the simulated board)");
}

// These machines give no port access, as root or not: opening must fail with one of the messages.
TEST(RealPortsTest, OpeningRefusesHere) {
  try {
    const auto ports = OpenRealPorts();
    GTEST_SKIP() << "this host gives port access";
  } catch (const runtime::RuntimeError& error) {
    const std::string message(error.Message());
    EXPECT_TRUE(message == RealPortsRefusal(ENOSYS) || message == RealPortsRefusal(EPERM) ||
                message == NoPortInstructionsRefusal())
        << message;
    EXPECT_EQ(message, error.what()) << "the message stands alone";
  }
}

}  // namespace
}  // namespace veltrane::board::ports
