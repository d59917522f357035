// SPDX-License-Identifier: MIT
// The line a front-end keeps outside the emulated screen (the terminal's rows below it or its
// title, the window's title): the latest notice of what just happened ("saved MYRIG.CON") until
// the operator's next key or click, and otherwise the standing status (the run shown, or a key
// hint).
#pragma once

#include <cstdint>
#include <string>

namespace veltrane::frontend {

class NoticeLine {
 public:
  void Notice(std::string text);
  void Status(std::string text);
  // A key or a click came: the notice has been seen.
  void Dismiss();
  // The notice while it stands, the status otherwise.
  const std::string& Text() const { return notice_.empty() ? status_ : notice_; }
  // Moves whenever Text() may have changed.
  std::uint64_t Version() const { return version_; }

 private:
  std::string notice_;
  std::string status_;
  std::uint64_t version_ = 0;
};

// The line as a title, or printed after the program: "veltrane: TEXT" ("veltrane" alone for no
// text, the text as it is when it names the program already), control characters as blanks.
std::string TitleText(const std::string& text);

}  // namespace veltrane::frontend
