// SPDX-License-Identifier: MIT
// The colours the toolkit picks itself (alert boxes, list choosers, focus marks, shadows), named by
// the role they play and looked up in the table of the monitor in use.
#pragma once

namespace veltrane::ui {

struct Colour {
  int foreground = 0;
  int background = 0;
  bool operator==(const Colour&) const = default;
};

enum class Role {
  DialogText,   // labels and lines of the toolkit's own windows
  DialogFrame,  // their frames, boxes and rules
  Highlight,    // the brackets of a default push button (foreground only)
  Focus,        // the label of the focused button
  ListCursor,   // the marked line of a list chooser
  Shadow,       // cells under a window's shadow keep their characters in these colours
};

enum class ColourScheme { Colour, Monochrome };

Colour ColourOf(Role role, ColourScheme scheme);

}  // namespace veltrane::ui
