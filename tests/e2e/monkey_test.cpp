// SPDX-License-Identifier: MIT
// A monkey at the whole program: random keys of every kind the key decoder knows, clicks at random
// cells and steps of the clock, from a seed. Nothing may crash or hang (the script bounds the run
// by its events: the program may not wait past the script's end), the screen model stays sound,
// and Run/eXit still ends the program at the end. A failure names its seed; VELTRANE_MONKEY_SEED
// replays one.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "frontend_keys.h"
#include "platform/frontend/key_decoder.h"
#include "program_fixture.h"

namespace veltrane::testing {
namespace {

constexpr int kEvents = 100'000;
constexpr int kEventsPerSession = 5'000;  // the program is started again for each

// What a terminal can deliver: characters of code page 437 and the key codes the decoder knows,
// alone or after an Escape. F12 is left out: the machine takes it for a picture of the screen.
std::vector<frontend::Event> EveryDecodedKey() {
  namespace key = frontend::curses_key;
  std::vector<frontend::TerminalInput> inputs;
  for (std::uint32_t c = 0; c < 0x80; ++c) {
    inputs.push_back({c, false, false});
    inputs.push_back({c, false, true});
  }
  for (const char32_t c : {U'é', U'Ç', U'█', U'─', U'│', U'°', U'±', U'²'}) {
    inputs.push_back({static_cast<std::uint32_t>(c), false, false});
  }
  for (const std::uint32_t code :
       {key::kDown, key::kUp, key::kLeft, key::kRight, key::kHome, key::kBackspace, key::kDelete,
        key::kInsert, key::kPageDown, key::kPageUp, key::kEnter, key::kKeypadHome,
        key::kKeypadPageUp, key::kKeypadEnd, key::kKeypadPageDown, key::kBackTab, key::kEnd}) {
    inputs.push_back({code, true, false});
  }
  for (std::uint32_t n = 1; n <= 11; ++n) inputs.push_back({key::kF0 + n, true, false});
  std::vector<frontend::Event> events;
  for (const frontend::TerminalInput& input : inputs) {
    for (const frontend::Event& event : frontend::DecodeKey(input)) events.push_back(event);
  }
  return events;
}

class Monkey : public ProgramTest {
 protected:
  Monkey() {
    std::filesystem::copy_file(VELTRANE_EXAMPLES "/920601.dat", dir / "920601.dat");
    machine->SetPrinterDestination((dir / "printer.txt").string());
    Operator().SetIdleLimit(0);
  }

  // Scripts `count` random events.
  void Script(std::mt19937& random, int count) {
    std::uniform_int_distribution<std::size_t> key(0, keys_.size() - 1);
    std::uniform_int_distribution<int> kind(0, 99);
    std::uniform_int_distribution<int> row(1, 43);
    std::uniform_int_distribution<int> column(1, 80);
    std::uniform_real_distribution<double> seconds(0.0, 90.0);
    for (int i = 0; i < count; ++i) {
      const int k = kind(random);
      if (k < 70) {
        Operator().Key(keys_[key(random)]);
      } else if (k < 85) {
        Operator().Click(row(random), column(random));
      } else {
        Operator().Advance(seconds(random));
      }
    }
  }

  // The screen model's own rules, whatever the program did to it.
  void ExpectSoundScreen() const {
    const screen::Screen& screen = machine->Screen();
    ASSERT_TRUE(screen.Rows() == 25 || screen.Rows() == 43) << screen.Rows();
    EXPECT_GE(screen.CursorRow(), 1);
    EXPECT_LE(screen.CursorRow(), screen.Rows());
    EXPECT_GE(screen.CursorColumn(), 1);
    EXPECT_LE(screen.CursorColumn(), screen::kColumns + 1);
    EXPECT_LT(screen.Foreground(), 32);
    EXPECT_LT(screen.Background(), 16);
    for (int r = 1; r <= screen.Rows(); ++r) {
      for (int c = 1; c <= screen::kColumns; ++c) {
        const screen::Cell& cell = screen.CellAt(r, c);
        ASSERT_LT(cell.foreground, 32) << r << "," << c;
        ASSERT_LT(cell.background, 16) << r << "," << c;
      }
    }
  }

  // Runs the program until the script is used up, starting it again whenever it ends.
  void RunSession() {
    while (Run()) program = std::make_unique<core::Program>(*machine);
  }

  std::vector<frontend::Event> keys_ = EveryDecodedKey();
};

TEST_F(Monkey, RandomEventsCrashNothingAndRunExitStillEndsTheProgram) {
  const char* chosen = std::getenv("VELTRANE_MONKEY_SEED");
  const unsigned seed = chosen != nullptr ? static_cast<unsigned>(std::strtoul(chosen, nullptr, 10))
                                          : std::random_device{}();
  SCOPED_TRACE("VELTRANE_MONKEY_SEED=" + std::to_string(seed));
  std::mt19937 random(seed);
  for (int done = 0; done < kEvents; done += kEventsPerSession) {
    Script(random, kEventsPerSession);
    RunSession();
    ASSERT_TRUE(Operator().ScriptDone());
    ExpectSoundScreen();
    if (HasFatalFailure()) return;
  }
  // Whatever is open is closed (a prompt takes Enter, a box or the replay Escape), then Run/eXit.
  for (int i = 0; i < 12; ++i) Operator().Key(keys::Escape()).Key(keys::Enter());
  Operator().Key(keys::Escape()).Key(keys::Alt('r')).Key(keys::Char('x'));
  EXPECT_TRUE(Run()) << "Run/eXit did not end the program:\n" << ScreenText();
  ExpectSoundScreen();
}

}  // namespace
}  // namespace veltrane::testing
