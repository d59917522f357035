// SPDX-License-Identifier: MIT
#include "app/veltrane/live_view.h"

#include <malloc.h>

#include <stdexcept>

#include "core/run_notices.h"
#include "display/live_record_json.h"
#include "display/live_record_metrics.h"

namespace veltrane::app {

LiveViewOptions ReadLiveViewOptions(const std::string& address, const std::string& token_file) {
  try {
    LiveViewOptions options;
    if (address.empty()) {
      if (!token_file.empty()) throw serve::ServeSetupError("--serve-token needs --serve");
      return options;
    }
    options.address = serve::ParseServeAddress(address);
    if (!token_file.empty()) options.token = serve::LoadAccessToken(token_file);
    serve::RequireTokenWhereReachable(*options.address, options.token.has_value());
    return options;
  } catch (const serve::ServeSetupError& error) {
    throw std::invalid_argument(error.what());
  }
}

LiveView::LiveView(const LiveViewOptions& options) {
  if (!options.address) return;
  // The server's threads share two heaps instead of one each, so that a crowd of clients does not
  // leave a heap a thread behind in a program that is otherwise single-threaded.
  mallopt(M_ARENA_MAX, 2);
  server_ = std::make_unique<serve::LiveViewServer>(*options.address, options.token);
}

frontend::FrontEnd& LiveView::Wrap(frontend::FrontEnd& shown) {
  if (!server_) return shown;
  served_ = std::make_unique<serve::ServedFrontEnd>(shown, server_->Feed());
  return *served_;
}

void LiveView::Attach(core::Program& program) {
  if (server_) program.record_observer = this;
}

void LiveView::RecordShown(const core::Program& program, const records::DataRecord& record) {
  // Only a copy here: the texts are made by the server when a client first asks for them.
  display::LiveRecord shown =
      display::KeepLiveRecord(record, program.settings, program.channels, program.scan,
                              core::ReadPastLastRecord(program), kept_channels_);
  server_->Feed().PublishValues(
      [shown = std::move(shown)] { return display::LiveRecordJson(shown); },
      display::LiveRecordCsv);
  server_->Feed().PublishMetrics(display::LiveRecordMetrics(
      record, program.settings, program.channels, program.scan, ++records_shown_));
}

}  // namespace veltrane::app
