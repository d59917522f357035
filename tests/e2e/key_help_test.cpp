// SPDX-License-Identifier: MIT
// F1 shows the keys of the place the operator is in, over the screen, with the options the program
// was started with; Escape closes it and leaves the screen as it was.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "frontend_keys.h"
#include "program_fixture.h"

namespace veltrane::testing {
namespace {

struct PlaceCase {
  const char* name;
  std::function<void(ProgramTest&)> reach;  // the operator's way to the place
  const char* heading;                      // the window's first line
  const char* a_key;                        // one of the keys it lists there
};

void Nothing(ProgramTest&) {}

const PlaceCase kPlaces[] = {
    {"MenuBar", Nothing, "Keys in the menu bar:", "open the first menu"},
    {"PullDown", [](ProgramTest& t) { t.Operator().Key(keys::Alt('r')); },
     "Keys in an open menu:", "close the menu"},
    {"Dialog", [](ProgramTest& t) { t.Choose('w', 'd'); },
     "Keys in a dialog:", "in an edit field Enter stores nothing: Tab to OK"},
    {"PickList", [](ProgramTest& t) { t.Choose('c', 'm'); }, "Keys in a list:", "choose nothing"},
    {"Alert",
     [](ProgramTest& t) {
       t.Choose('o', 'f');
       t.Operator().Type("DATAFILE1\t\n");
     },
     "Keys in an alert box:", "the next button"},
    {"LineInput", [](ProgramTest& t) { t.Choose('o', 'e'); },
     "Keys in a question at the cursor:", "Redo from start"},
    {"Run", [](ProgramTest& t) { t.Choose('r', 's'); },
     "Keys in the run display:", "back to the menus; Run/Continue goes on"},
    {"GasTracking", [](ProgramTest& t) { t.Choose('j', 'g'); },
     "Keys in gas tracking:", "end gas tracking, then type the gas value"},
};

void PrintTo(const PlaceCase& test, std::ostream* out) { *out << test.name; }

// A second program in a directory of its own, to show the screen without F1.
class Rig final : public ProgramTest {
  void TestBody() override {}
};

class KeyHelp : public ProgramTest, public ::testing::WithParamInterface<PlaceCase> {
 protected:
  KeyHelp() {
    Operator().SetIdleLimit(0);
    machine->SetStartedWith(
        {"started with: --time-scale 60", "live view at http://127.0.0.1:8080/"});
  }
};

TEST_P(KeyHelp, ListsTheKeysOfThePlaceAndTheStartOptions) {
  PastWelcome();
  GetParam().reach(*this);
  Operator().Key(frontend::Event::Extended(frontend::scan::kF1));
  EXPECT_FALSE(Run());
  const std::string shown = ScreenText();
  EXPECT_NE(shown.find(GetParam().heading), std::string::npos) << shown;
  EXPECT_NE(shown.find(GetParam().a_key), std::string::npos) << shown;
  EXPECT_NE(shown.find("save the screen as a PNG picture here"), std::string::npos) << shown;
  EXPECT_NE(shown.find("started with: --time-scale 60"), std::string::npos) << shown;
  EXPECT_NE(shown.find("live view at http://127.0.0.1:8080/"), std::string::npos) << shown;
}

TEST_P(KeyHelp, EscapeLeavesTheScreenAsItWas) {
  std::string without_help;
  {
    Rig rig;
    rig.Operator().SetIdleLimit(0);
    rig.PastWelcome();
    GetParam().reach(rig);
    EXPECT_FALSE(rig.Run());
    without_help = rig.ScreenText();
  }
  PastWelcome();
  GetParam().reach(*this);
  Operator().Key(frontend::Event::Extended(frontend::scan::kF1)).Key(keys::Escape());
  EXPECT_FALSE(Run());
  EXPECT_EQ(ScreenText(), without_help);
}

INSTANTIATE_TEST_SUITE_P(Places, KeyHelp, ::testing::ValuesIn(kPlaces),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace veltrane::testing
