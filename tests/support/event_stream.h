// SPDX-License-Identifier: MIT
// A Server-Sent Events client for tests: reads a stream until enough events have arrived.
#pragma once

#include <httplib.h>

#include <atomic>
#include <string>
#include <vector>

namespace veltrane::testing {

// One event as it came: the field lines of its block ("event: values", "id: ...", "data: ...").
struct StreamEvent {
  std::string name;  // "message" when the block names none
  std::string id;
  std::string data;
};

// The first `wanted` events of http://127.0.0.1:PORT/PATH (sent with `headers`); `opened` turns
// true when the stream's first bytes arrive. Ends early when the stream does (or after 5 s of
// silence). Blocks without data (comments, the retry time) are no events.
inline std::vector<StreamEvent> ReadStreamEvents(int port, const std::string& path,
                                                 std::size_t wanted, std::atomic<bool>& opened,
                                                 const httplib::Headers& headers = {}) {
  httplib::Client client("127.0.0.1", port);
  client.set_read_timeout(5, 0);
  std::string buffer;
  std::vector<StreamEvent> events;
  client.Get(path, headers, [&](const char* data, std::size_t length) {
    opened = true;
    buffer.append(data, length);
    for (std::size_t end; (end = buffer.find("\n\n")) != std::string::npos;) {
      const std::string block = buffer.substr(0, end + 1);
      buffer.erase(0, end + 2);
      StreamEvent event{"message", "", ""};
      bool has_data = false;
      for (std::size_t at = 0, next; (next = block.find('\n', at)) != std::string::npos;
           at = next + 1) {
        const std::string line = block.substr(at, next - at);
        if (line.starts_with("event: ")) event.name = line.substr(7);
        if (line.starts_with("id: ")) event.id = line.substr(4);
        if (line.starts_with("data: ")) {
          event.data = line.substr(6);
          has_data = true;
        }
      }
      if (has_data) events.push_back(event);
    }
    return events.size() < wanted;
  });
  return events;
}

// The data of the first `wanted` events, as ReadStreamEvents reads them.
inline std::vector<std::string> ReadEvents(int port, const std::string& path, std::size_t wanted,
                                           std::atomic<bool>& opened) {
  std::vector<std::string> data;
  for (const StreamEvent& event : ReadStreamEvents(port, path, wanted, opened)) {
    data.push_back(event.data);
  }
  return data;
}

}  // namespace veltrane::testing
