// SPDX-License-Identifier: MIT
// The port traces pass every access through and record it, in memory or as lines of a file.
#include "board/ports/port_trace.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/runtime/runtime_error.h"
#include "platform/time/clock.h"
#include "support/temp_directory.h"

namespace veltrane::board {
namespace {

// A port bus that remembers the last byte written to each address and reads it back.
class LoopbackPorts final : public io::PortIo {
 public:
  // operator[] inserts a zero for an address that was not written before, so such a read gives 0
  // instead of failing.
  std::uint8_t In(std::uint16_t port) override { return bytes_[port]; }
  void Out(std::uint16_t port, std::uint8_t value) override { bytes_[port] = value; }

 private:
  std::map<std::uint16_t, std::uint8_t> bytes_;
};

TEST(PortTraceTest, TraceLineFormat) {
  struct Case {
    ports::PortAccess access;
    const char* line;
  };
  // Times are rounded to six decimals, not cut: 12.0045121 prints as 12.004512, while 1.9999996
  // carries over to 2.000000. Hex digits are upper case, and a value keeps two digits, as in 0x01.
  const Case cases[] = {
      {{ports::PortDirection::Write, 0x308, 0x01, 12.0045121}, "12.004512 W 0x308 0x01"},
      {{ports::PortDirection::Read, 0x30E, 0x44, 0.0}, "0.000000 R 0x30E 0x44"},
      {{ports::PortDirection::Read, 0x30D, 0xFF, 1.9999996}, "2.000000 R 0x30D 0xFF"},
      {{ports::PortDirection::Write, 0x300, 0x0D, 3.5}, "3.500000 W 0x300 0x0D"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(ports::TraceLine(c.access), c.line);
  }
}

TEST(PortTraceTest, RecordingPassesThroughAndRecordsInOrder) {
  LoopbackPorts inner;
  time::VirtualClock clock;
  ports::RecordingPorts ports(inner, &clock);
  ports.Out(0x30A, 0x7F);
  clock.Advance(0.25);
  // The inner bus holds the 0x7F written above, so getting it back shows that both the write and
  // the read were passed through.
  EXPECT_EQ(ports.In(0x30A), 0x7F);
  const std::vector<ports::PortAccess> expected = {{ports::PortDirection::Write, 0x30A, 0x7F, 0.0},
                                                   {ports::PortDirection::Read, 0x30A, 0x7F, 0.25}};
  EXPECT_EQ(ports.Accesses(), expected);
  ports.Clear();
  EXPECT_TRUE(ports.Accesses().empty());
}

TEST(PortTraceTest, FileTraceWritesOneLinePerAccess) {
  testing::TempDirectory directory;
  LoopbackPorts inner;
  time::VirtualClock clock;
  // Starting away from zero shows that the lines carry the clock's own time, not the time since
  // the trace was opened; the read half a second later is stamped 12.504512.
  clock.Advance(12.004512);
  {
    ports::FileTracePorts ports(inner, clock, directory / "ports.trace");
    ports.Out(0x308, 0x01);
    // The file is read while the trace object still exists, so the line cannot owe its presence to
    // a flush in the destructor.
    EXPECT_EQ(directory.Read("ports.trace"), "12.004512 W 0x308 0x01\n")
        << "each line is on disk once written";
    clock.Advance(0.5);
    EXPECT_EQ(ports.In(0x308), 0x01);
  }
  // The trace object is gone by now, and closing it must have added nothing after the two lines.
  EXPECT_EQ(directory.Read("ports.trace"), "12.004512 W 0x308 0x01\n12.504512 R 0x308 0x01\n");
}

TEST(PortTraceTest, FileTraceThatCannotBeWrittenIsRefused) {
  testing::TempDirectory directory;
  LoopbackPorts inner;
  time::VirtualClock clock;
  try {
    // The subdirectory is not created, so the file cannot be opened. The constructor itself has to
    // throw, before any port access is made.
    ports::FileTracePorts ports(inner, clock, directory / "missing" / "ports.trace");
    FAIL() << "no error";
  } catch (const runtime::RuntimeError& error) {
    EXPECT_NE(std::string(error.what()).find("cannot write the port trace"), std::string::npos);
  }
}

}  // namespace
}  // namespace veltrane::board
