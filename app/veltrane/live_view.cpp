// SPDX-License-Identifier: MIT
#include "app/veltrane/live_view.h"

#include <malloc.h>

#include "display/live_record_json.h"
#include "display/live_record_metrics.h"

namespace veltrane::app {

LiveView::LiveView(const std::string& address, const std::string& token_file) {
  if (address.empty()) {
    if (!token_file.empty()) throw serve::ServeSetupError("--serve-token needs --serve");
    return;
  }
  // The server's threads share two heaps instead of one each, so that a crowd of clients does not
  // leave a heap a thread behind in a program that is otherwise single-threaded.
  mallopt(M_ARENA_MAX, 2);
  std::optional<std::string> token;
  if (!token_file.empty()) token = serve::LoadAccessToken(token_file);
  server_ =
      std::make_unique<serve::LiveViewServer>(serve::ParseServeAddress(address), std::move(token));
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
  server_->Feed().PublishValues(
      display::LiveRecordJson(record, program.settings, program.channels, program.scan));
  server_->Feed().PublishMetrics(display::LiveRecordMetrics(
      record, program.settings, program.channels, program.scan, ++records_shown_));
}

}  // namespace veltrane::app
