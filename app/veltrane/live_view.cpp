// SPDX-License-Identifier: MIT
#include "app/veltrane/live_view.h"

#include <malloc.h>

#include <cstdio>
#include <stdexcept>

#include "core/run_notices.h"
#include "display/live_record_json.h"
#include "display/live_record_metrics.h"
#include "platform/runtime/escaped_text.h"

namespace veltrane::app {

namespace {

// Takes the live view from command line options to a server fed by the running program.
// ReadLiveViewOptions checks and loads the settings, and the constructor creates a server only
// when they hold an address. Wrap and Attach then connect the front end and the program to it,
// after which RunGoing and RecordShown publish to its feed.
void ReportCertificate(const std::string& text) {
  std::fprintf(stderr, "veltrane: warning: %s\n", runtime::EscapedForALine(text).c_str());
}

void RequirePair(const serve::TlsFiles& tls) {
  if (!tls.certificate.empty() && tls.key.empty())
    throw serve::ServeSetupError("--serve-cert needs --serve-key");
  if (tls.certificate.empty() && !tls.key.empty())
    throw serve::ServeSetupError("--serve-key needs --serve-cert");
}

}  // namespace

LiveViewOptions ReadLiveViewOptions(const std::string& address, const LiveViewFiles& files) {
  try {
    LiveViewOptions options;
    // Without an address a token, certificate or key is refused rather than ignored; with none of
    // them, the options go back with no address.
    if (address.empty()) {
      if (!files.token.empty()) throw serve::ServeSetupError("--serve-token needs --serve");
      if (!files.tls.certificate.empty())
        throw serve::ServeSetupError("--serve-cert needs --serve");
      if (!files.tls.key.empty()) throw serve::ServeSetupError("--serve-key needs --serve");
      return options;
    }
    options.address = serve::ParseServeAddress(address);
    if (!files.token.empty()) options.token = serve::LoadAccessToken(files.token);
    // Runs after the token is loaded, since the rule weighs the address against having one.
    serve::RequireTokenWhereReachable(*options.address, options.token.has_value());
    RequirePair(files.tls);
    if (!files.tls.certificate.empty()) {
      options.certificate = std::make_shared<serve::TlsCertificate>(files.tls, ReportCertificate);
    }
    return options;
  } catch (const serve::ServeSetupError& error) {
    throw std::invalid_argument(error.what());
  }
}

LiveView::LiveView(const LiveViewOptions& options) : rig_name_(options.rig_name) {
  if (!options.address) return;
  // The server's threads share two heaps instead of one each, so that a crowd of clients does not
  // leave a heap a thread behind in a program that is otherwise single-threaded.
  mallopt(M_ARENA_MAX, 2);
  server_ = std::make_unique<serve::LiveViewServer>(*options.address, options.token,
                                                    picture::PcFontDirectory(),
                                                    serve::ServeLimits{}, options.certificate);
}

// With a server, the result is owned by this object, and a second call would destroy the earlier
// wrapper.
frontend::FrontEnd& LiveView::Wrap(frontend::FrontEnd& shown) {
  if (!server_) return shown;
  served_ = std::make_unique<serve::ServedFrontEnd>(shown, server_->Feed());
  return *served_;
}

// Registering only with a server lets RunGoing and RecordShown use server_ without testing it.
void LiveView::Attach(core::Program& program) {
  if (server_) program.record_observer = this;
}

// A configured name wins over the constants file's. Labels are published only when the name
// changes, so a newly loaded constants file shows up at the next call.
const std::string& LiveView::Rig(const core::Program& program) {
  const std::string rig =
      rig_name_.empty() ? display::RigTextUtf8(program.channels.ConstantsFileName) : rig_name_;
  if (rig != rig_) {
    rig_ = rig;
    server_->Feed().PublishLabels(display::RigLabel(rig_));
  }
  return rig_;
}

void LiveView::RunGoing(const core::Program& program, bool going) {
  Rig(program);
  server_->Feed().PublishRunGoing(going);
}

void LiveView::RecordShown(const core::Program& program, const records::DataRecord& record) {
  // Only a copy here: the texts are made by the server when a client first asks for them.
  display::LiveRecord shown =
      display::KeepLiveRecord(record, program.settings, program.channels, program.scan,
                              core::ReadPastLastRecord(program), kept_channels_);
  shown.rig = Rig(program);
  shown.records_shown = ++records_shown_;
  shown.shown_at =
      std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  // Intervals use the steady clock, so setting the system clock cannot distort them: records at
  // 10.0 and 12.5 s give 2.5. The first record has no predecessor and keeps the default.
  const auto now = std::chrono::steady_clock::now();
  if (records_shown_ > 1)
    shown.interval_seconds = std::chrono::duration<double>(now - last_shown_).count();
  last_shown_ = now;
  // The lambdas share this constant copy and keep it alive after the call returns.
  auto kept = std::make_shared<const display::LiveRecord>(std::move(shown));
  server_->Feed().PublishValues([kept] { return display::LiveRecordJson(*kept); },
                                display::LiveRecordCsv,
                                [kept] { return display::LiveRecordMetrics(*kept); });
}

}  // namespace veltrane::app
