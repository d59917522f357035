// SPDX-License-Identifier: MIT
// Where a dialog's focus is, and the order in which Tab walks it. The order belongs to each dialog:
// it builds a ring of its buttons and fields and moves through it as its keys decide.
#pragma once

#include <cstddef>
#include <vector>

namespace veltrane::ui {

// One focus at a time: a button, an edit field, or the list of a list chooser; never two.
struct Focus {
  enum class Kind { None, Button, Field, List };
  Kind kind = Kind::None;
  int number = 0;  // the button's or field's number

  static Focus OnButton(int number) { return {Kind::Button, number}; }
  static Focus OnField(int number) { return {Kind::Field, number}; }
  static Focus OnList() { return {Kind::List, 0}; }
  bool IsButton(int n) const { return kind == Kind::Button && number == n; }
  bool IsField(int n) const { return kind == Kind::Field && number == n; }
  bool operator==(const Focus&) const = default;
};

class FocusRing {
 public:
  // `order` is walked forward by Next and wraps; the focus starts at `start` (at the first element
  // when `start` is not in the ring).
  FocusRing(std::vector<Focus> order, Focus start);

  Focus Current() const { return order_[current_]; }
  void Next();
  void Previous();
  // Moves the focus to an element of the ring; one that is not in it leaves the focus where it is.
  void MoveTo(Focus focus);

 private:
  std::vector<Focus> order_;
  std::size_t current_ = 0;
};

}  // namespace veltrane::ui
