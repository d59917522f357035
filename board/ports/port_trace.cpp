// SPDX-License-Identifier: MIT
// The recording and the file-writing port traces.
#include "board/ports/port_trace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/runtime/runtime_error.h"

namespace veltrane::board::ports {

// Passes port accesses to an inner PortIo and notes each one, in a vector or as a line of a file.
// The inner access comes first, so a read has its value to record and a trace failure cannot stop
// the access from reaching the board. FileTracePorts sends its lines through Append, which uses
// TraceLine for the text and gives up for good after the first failure.
std::string TraceLine(const PortAccess& access) {
  char line[64];
  std::snprintf(line, sizeof line, "%.6f %c 0x%03X 0x%02X", access.seconds,
                access.direction == PortDirection::Read ? 'R' : 'W',
                static_cast<unsigned>(access.port), static_cast<unsigned>(access.value));
  return line;
}

std::uint8_t RecordingPorts::In(std::uint16_t port) {
  const std::uint8_t value = inner_.In(port);
  accesses_.push_back({PortDirection::Read, port, value, Now()});
  return value;
}

void RecordingPorts::Out(std::uint16_t port, std::uint8_t value) {
  inner_.Out(port, value);
  accesses_.push_back({PortDirection::Write, port, value, Now()});
}

namespace {

runtime::RuntimeError TraceFailure(const std::filesystem::path& path, int error_number) {
  return runtime::RuntimeError(
      runtime::ErrorCode::Refused, path.string(), 0,
      std::string("cannot write the port trace: ") + std::strerror(error_number));
}

}  // namespace

FileTracePorts::FileTracePorts(io::PortIo& inner, const time::Clock& clock,
                               const std::filesystem::path& path)
    : inner_(inner), clock_(clock), path_(path), out_(path, std::ios::binary | std::ios::trunc) {
  if (!out_) throw TraceFailure(path, errno);
}

std::uint8_t FileTracePorts::In(std::uint16_t port) {
  const std::uint8_t value = inner_.In(port);
  Append({PortDirection::Read, port, value, clock_.Now()});
  return value;
}

void FileTracePorts::Out(std::uint16_t port, std::uint8_t value) {
  inner_.Out(port, value);
  Append({PortDirection::Write, port, value, clock_.Now()});
}

// The first line that cannot be written ends the trace and is reported; the access itself has
// been made, and the board goes on without a trace.
void FileTracePorts::Append(const PortAccess& access) {
  if (failed_) return;
  // Cleared so that a code left by some earlier call is not reported as the reason for this write.
  errno = 0;
  out_ << TraceLine(access) << '\n';
  // Without the flush a full disk could go unnoticed here, as the line may still sit in the
  // stream's buffer.
  out_.flush();
  if (out_) return;
  // Set before the throw, so that the next access returns early instead of throwing again.
  failed_ = true;
  // A stream can fail without setting errno; EIO then stands in, so the message does not report
  // success.
  throw TraceFailure(path_, errno == 0 ? EIO : errno);
}

}  // namespace veltrane::board::ports
