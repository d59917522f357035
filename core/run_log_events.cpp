// SPDX-License-Identifier: MIT
#include "core/run_log_events.h"

#include <algorithm>

#include "core/heat_programmes.h"
#include "core/run_notices.h"
#include "platform/runtime/runtime_error.h"
#include "recording/file_digest.h"

namespace veltrane::core {

namespace {

// Composes the run log's events and hands them to the recording, each as a time, an event name and
// a detail of named values. LogRunEvent is the common way in, and LogConstants goes through it.
// SessionStartDetail only builds its detail, from the settings, the board and the channel
// configuration, for the caller that opens the recording. Both describe the constants file through
// AddConstantsFile, so name and digest take the same form.
constexpr float kConverterVolts = 10.0F;

// The constants file's name and, when it can be read, the digest of its bytes.
void AddConstantsFile(recording::Detail& detail, const Program& program) {
  const channels::ChannelConfiguration& config = program.channels;
  detail.Add("constants", NoticeName(config.ConstantsFileName));
  // A constants file that cannot be read now (moved, never saved) is named without a digest.
  try {
    // The digest is computed before Add is entered, so a failed read leaves the detail with the
    // name alone.
    detail.Add(
        "constants_sha256",
        recording::Sha256OfFile(program.machine.Drives().ResolveExisting(config.ConstantsFileName),
                                config.ConstantsFileName));
  } catch (const runtime::RuntimeError&) {
  }
}

}  // namespace

// Pairs the machine clock's timestamp with the run clock's elapsed seconds.
recording::EventTime EventTimeOf(const Program& program) {
  return {program.machine.Clock().TimestampText(),
          static_cast<double>(program.settings.ElapsedSeconds)};
}

void LogRunEvent(Program& program, std::string_view event, recording::Detail detail) {
  program.recording.Log(EventTimeOf(program), event, std::move(detail));
}

recording::Detail SessionStartDetail(const Program& program) {
  const settings::RunSettings& settings = program.settings;
  const channels::ChannelConfiguration& config = program.channels;
  recording::Detail detail;
  if (!program.program_version.empty()) detail.Add("version", program.program_version);
  detail.Add("board", program.Board().Name());
  detail.Add("data_file", NoticeName(settings.DataFileName));
  AddConstantsFile(detail, program);
  if (channels::HasUnsavedEdits(config)) detail.Add("constants_edited", "yes");
  detail.Add("samples_to_average", int{settings.SamplesToAverage})
      .Add("display_interval", int{settings.DisplayInterval})
      .Add("disk_write_interval", int{settings.DiskWriteInterval})
      .Add("refrig_pwr", settings.RefrigPwr);
  // What drives the rig from the start, since the switches may have been set before the file.
  const heat::HeatProgramme programme = heat::ActiveHeatProgramme(settings);
  detail.Add("programme", HeatProgrammeName(programme));
  // Random heat is logged with its seconds, another active programme with its balance time, and
  // none with neither.
  if (programme == heat::HeatProgramme::RandomHeat) {
    detail.Add("seconds", std::int64_t{settings.RandomHeatSeconds});
  } else if (programme != heat::HeatProgramme::None) {
    detail.Add("balance_time", int{settings.BalanceTime});
  }
  detail.Add("gas", LoggedState(settings.GasOn))
      .Add("autotrack", LoggedState(settings.AutoTrackOn));
  const std::string_view comment = settings.CommentText;
  // The length 2 is needed because the literal holds a NUL, which would otherwise end the set
  // after the blank. Trailing blanks and NULs are cut, so "cell 4  " is logged as "cell 4"; a
  // comment of nothing else is left out.
  const std::size_t end = comment.find_last_not_of(std::string_view(" \0", 2));
  if (end != std::string_view::npos) detail.Add("comment", NoticeName(comment.substr(0, end + 1)));
  return detail;
}

void AddOutputVolts(recording::Detail& detail, const channels::ChannelTable& table,
                    std::initializer_list<int> channels) {
  for (const int channel : channels) {
    // The value logged is held to the converter's range: an OffsetVolts of 12.5 on channel 72 is
    // logged as v72 with 10.
    detail.Add("v" + std::to_string(channel),
               std::clamp(table[channel].OffsetVolts, -kConverterVolts, kConverterVolts));
  }
}

void LogConstants(Program& program, std::string_view what, std::string_view channels) {
  if (!program.recording.IsOpen()) return;  // the digest reads the file: only when it is logged
  recording::Detail detail;
  detail.Add("what", what);
  // No channel list means the whole file, logged with its digest; otherwise the name and the
  // channels are logged and the file is not read.
  if (channels.empty()) {
    AddConstantsFile(detail, program);
  } else {
    detail.Add("constants", NoticeName(program.channels.ConstantsFileName))
        .Add("channels", channels);
  }
  LogRunEvent(program, recording::run_event::kConstants, std::move(detail));
}

// Any nonzero value counts as on, so -1 and 1 both give "on".
std::string_view LoggedState(std::int16_t switch_field) { return switch_field != 0 ? "on" : "off"; }

}  // namespace veltrane::core
