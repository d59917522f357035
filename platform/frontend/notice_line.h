// SPDX-License-Identifier: MIT
// The line a front-end keeps outside the emulated screen (the terminal's rows below it or its
// title, the window's title): the latest notice of what just happened ("saved MYRIG.CON") until
// the operator's next key or click, and otherwise the standing status (the run shown, or a key
// hint). A status may begin with a part that stays in view in front of any notice (the record
// count of a recording, an alarm not yet acknowledged), ended by kKeptPartEnd.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace veltrane::frontend {

inline constexpr char kKeptPartEnd = '\t';

// A status whose `kept` part stays in view in front of notices, followed by `rest`.
std::string StatusWithKeptPart(std::string_view kept, std::string_view rest);
// The status as the line shows it with no notice standing (the mark taken out).
std::string ShownStatus(std::string_view status);

class NoticeLine {
 public:
  void Notice(std::string text);
  void Status(std::string text);
  // A key or a click came: the notice has been seen.
  void Dismiss();
  // The status while no notice stands; the notice otherwise, behind the status's kept part.
  const std::string& Text() const { return text_; }
  // Moves whenever Text() may have changed.
  std::uint64_t Version() const { return version_; }

 private:
  void Compose();

  std::string notice_;
  std::string status_;
  std::string text_;
  std::uint64_t version_ = 0;
};

// The line as a title, or printed after the program: "veltrane: TEXT" ("veltrane" alone for no
// text, the text as it is when it names the program already), control characters as blanks.
std::string TitleText(const std::string& text);

}  // namespace veltrane::frontend
