// SPDX-License-Identifier: MIT
// A Server-Sent Events client for tests: reads a stream until enough events have arrived.
#pragma once

#include <httplib.h>

#include <atomic>
#include <string>
#include <vector>

namespace veltrane::testing {

// The data lines of the first `wanted` events of http://127.0.0.1:PORT/PATH; `opened` turns true
// when the stream's first bytes arrive. Ends early when the stream does (or after 5 s of silence).
inline std::vector<std::string> ReadEvents(int port, const std::string& path, std::size_t wanted,
                                           std::atomic<bool>& opened) {
  httplib::Client client("127.0.0.1", port);
  client.set_read_timeout(5, 0);
  std::string buffer;
  std::vector<std::string> events;
  client.Get(path, [&](const char* data, std::size_t length) {
    opened = true;
    buffer.append(data, length);
    for (std::size_t end; (end = buffer.find("\n\n")) != std::string::npos;) {
      const std::string block = buffer.substr(0, end);
      buffer.erase(0, end + 2);
      const std::size_t data_at = block.find("data: ");
      if (data_at != std::string::npos) events.push_back(block.substr(data_at + 6));
    }
    return events.size() < wanted;
  });
  return events;
}

}  // namespace veltrane::testing
