// SPDX-License-Identifier: MIT
#include "platform/ui/key_help.h"

#include <algorithm>

namespace veltrane::ui {

namespace {

// The longest key texts in the tables below have 20 characters, so at least two blanks separate
// them from their descriptions.
constexpr std::size_t kHelpKeyWidth = 22;

// The entries hold views of string literals, which live as long as the program; a view of a
// temporary string would dangle. An empty key text makes a continuation line: KeyLineText pads it
// to the column, so its description lines up under the one above.
std::vector<PlaceKeys> MakeKeyPlaces() {
  return {
      {KeyPlace::MenuBar,
       "the menu bar",
       {{"Alt+letter", "open the menu of the title's highlighted letter"},
        {"F10", "open the first menu"},
        {"click a title", "open its menu"}}},
      {KeyPlace::PullDown,
       "an open menu",
       {{"Up, Down, Home, End", "move between the items"},
        {"Left, Right", "open the next menu"},
        {"Enter, item's letter", "choose the item (a click too)"},
        {"Escape, F10", "close the menu"}}},
      {KeyPlace::Dialog,
       "a dialog",
       {{"Tab, Shift+Tab", "move the focus forward"},
        {"Enter", "end with the focused element: OK stores"},
        {"", "in an edit field Enter stores nothing: Tab to OK"},
        {"Space", "on OK, store as Enter does"},
        {"Escape", "close without storing"},
        {"Backspace, arrows", "edit the field in focus"},
        {"click", "a button acts at once"}}},
      {KeyPlace::PickList,
       "a list",
       {{"Up, Down, PgUp, PgDn", "move in the list (Home, End too)"},
        {"Enter", "choose the entry"},
        {"Tab, Shift+Tab", "move between the list and its buttons"},
        {"Escape", "choose nothing"}}},
      {KeyPlace::Alert,
       "an alert box",
       {{"Enter", "the focused button"}, {"Tab", "the next button"}, {"Escape", "close it"}}},
      {KeyPlace::LineInput,
       "a question at the cursor",
       {{"letters, Backspace", "type the reply"},
        {"Enter", "answer (Redo from start: the reply did not fit)"}}},
      {KeyPlace::Run,
       "the run display",
       {{"Escape, F9", "back to the menus; Run/Continue goes on"}, {"other keys", "nothing"}}},
      {KeyPlace::GasTracking,
       "gas tracking",
       {{"Escape, F9", "end gas tracking, then type the gas value"}}},
  };
}

}  // namespace

const std::vector<PlaceKeys>& KeyPlaces() {
  // Built at the first call and kept from then on, so the references that this function and KeysOf
  // hand out stay valid after they return.
  static const std::vector<PlaceKeys> places = MakeKeyPlaces();
  return places;
}

const PlaceKeys& KeysOf(KeyPlace place) {
  const std::vector<PlaceKeys>& places = KeyPlaces();
  // The result is dereferenced without a test for the end, which relies on MakeKeyPlaces having an
  // entry for every KeyPlace. A new enumerator needs its entry there before anything asks for its
  // keys.
  return *std::find_if(places.begin(), places.end(),
                       [place](const PlaceKeys& keys) { return keys.place == place; });
}

const std::vector<KeyLine>& KeysEverywhere() {
  static const std::vector<KeyLine> keys = {
      {"F1", "the keys of the place you are in (Escape closes)"},
      {"F2", "the alarms: in alarm now and this session's (Enter acknowledges)"},
      {"F12", "save the screen as a PNG picture here"}};
  return keys;
}

std::string KeyLineText(const KeyLine& line, std::size_t width) {
  std::string text(line.keys);
  // The column grows when the keys fill it, so at least one blank follows them and nothing is cut.
  // "F10" gets 19 blanks at a width of 22, and one blank at a width of 3.
  text.resize(std::max(width, text.size() + 1), ' ');
  return text + std::string(line.does);
}

std::string KeyListText() {
  std::string text = "Keys:\n";
  // Shared by the places and the closing "every place" group, so that both get the same layout.
  // The heading follows "In ", which is why the place names are lower case and bring their
  // article, as in "In an open menu:".
  auto add = [&text](std::string_view heading, const std::vector<KeyLine>& keys) {
    text += "  In " + std::string(heading) + ":\n";
    for (const KeyLine& line : keys) text += "    " + KeyLineText(line, kHelpKeyWidth) + "\n";
  };
  for (const PlaceKeys& place : KeyPlaces()) add(place.name, place.keys);
  add("every place", KeysEverywhere());
  return text;
}

}  // namespace veltrane::ui
