// SPDX-License-Identifier: MIT
// The read-only live view the operator can ask for (--serve ADDRESS:PORT, --serve-token FILE,
// --serve-cert FILE --serve-key FILE): the server, listening before the terminal is taken so that a
// refusal is a plain message, and the front-end that hands it every presented screen, and the
// values of every record shown.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/program.h"
#include "display/live_record.h"
#include "platform/frontend/front_end.h"
#include "platform/serve/live_view_server.h"
#include "platform/serve/served_front_end.h"

namespace veltrane::app {

// The live view the command line asks for, checked: none, or an address and perhaps a token.
struct LiveViewOptions {
  std::optional<serve::ServeAddress> address;
  std::optional<std::string> token;
  std::shared_ptr<serve::TlsCertificate> certificate;  // null: plain HTTP
  std::string rig_name;  // --rig-name; empty: the constants file's name
};

// The files the command line names for the live view (each empty when not given).
struct LiveViewFiles {
  std::string token;    // --serve-token
  serve::TlsFiles tls;  // --serve-cert and --serve-key, both or neither
};

// From --serve (empty: no live view) and the files. Raises std::invalid_argument, with the
// message, for an address or a file that cannot be used. A certificate that cannot be renewed
// later is reported on the error output.
LiveViewOptions ReadLiveViewOptions(const std::string& address, const LiveViewFiles& files);

class LiveView final : public core::RecordObserver {
 public:
  // Raises serve::ServeSetupError when the address cannot be listened on.
  explicit LiveView(const LiveViewOptions& options);

  bool Serving() const { return server_ != nullptr; }
  // The front-end the program is to present to: `shown` itself when there is no live view.
  frontend::FrontEnd& Wrap(frontend::FrontEnd& shown);
  // Publishes the program's records from now on (nothing when there is no live view).
  void Attach(core::Program& program);
  void RecordShown(const core::Program& program, const records::DataRecord& record) override;
  void RunGoing(const core::Program& program, bool going) override;
  std::string Url() const { return server_->Url(); }
  std::string Warning() const { return server_->Warning(); }
  int Port() const { return server_->Port(); }

 private:
  std::unique_ptr<serve::LiveViewServer> server_;
  std::unique_ptr<serve::ServedFrontEnd> served_;
  // The rig's name as the series and the page tell it, told to the feed when it changes.
  const std::string& Rig(const core::Program& program);

  std::string rig_name_;
  std::string rig_;
  std::uint64_t records_shown_ = 0;
  std::chrono::steady_clock::time_point last_shown_{};
  std::shared_ptr<const display::LiveChannels> kept_channels_;  // the last record's
};

}  // namespace veltrane::app
