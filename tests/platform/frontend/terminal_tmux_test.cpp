// SPDX-License-Identifier: MIT
// The terminal front-end in a real terminal: a small demo program on it runs in tmux, which
// shows what it drew (glyphs, colours), delivers keys and clicks as a terminal sends them, and
// tells in what state the terminal was left on each way out.
#include <signal.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/text_lines.h"
#include "support/tmux_session.h"

namespace veltrane::frontend::terminal {
namespace {

const std::string kDemo = VELTRANE_FRONTEND_DEMO;

class TerminalInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  }
};

std::string Line(const std::string& capture, int number) {
  return testing::LineOf(capture, number);
}

TEST_F(TerminalInTmux, DrawsCodePage437GlyphsAndThePcColoursInOrder) {
  TmuxSession session("exec " + kDemo, 80, 25);
  ASSERT_TRUE(session.WaitForText("frontend-demo"));
  const std::string text = session.Capture();
  EXPECT_EQ(Line(text, 4), "\u2554\u2550\u2557\u2591\u2592\u2593\u2588\u00B7\u251C\u2500\u2524");
  EXPECT_EQ(Line(text, 25), "last-row");

  // Row 2: letter A + k in PC colour k on black; row 3: a dot on background k.
  const std::string colors = session.Capture(true);
  EXPECT_EQ(Line(colors, 2),
            "\x1b[30mA\x1b[34mB\x1b[32mC\x1b[36mD\x1b[31mE\x1b[35mF\x1b[33mG\x1b[37mH"
            "\x1b[90mI\x1b[94mJ\x1b[92mK\x1b[96mL\x1b[91mM\x1b[95mN\x1b[93mO\x1b[97mP\x1b[37m");
  const std::string backgrounds = Line(colors, 3);
  for (const char* expected :
       {"\x1b[44m\u00B7\x1b[42m", "\x1b[41m\u00B7\x1b[45m", "\x1b[107m\u00B7"}) {
    EXPECT_NE(backgrounds.find(expected), std::string::npos) << backgrounds;
  }
}

TEST_F(TerminalInTmux, KeysAndClicksArriveAsThePcWouldGiveThem) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    std::string literal;
    std::string shown;
  };
  const Case cases[] = {
      {"F9", {"F9"}, "", "last:extended 67"},
      {"F12", {"F12"}, "", "last:extended 134"},
      {"Alt+W", {"M-w"}, "", "last:extended 17"},
      {"Shift+Tab", {"BTab"}, "", "last:extended 15"},
      {"Delete", {"DC"}, "", "last:extended 83"},
      {"Page Down", {"NPage"}, "", "last:extended 81"},
      {"Enter", {"Enter"}, "", "last:char 13"},
      {"Backspace", {"BSpace"}, "", "last:char 8"},
      {"Tab", {"Tab"}, "", "last:char 9"},
      {"Escape", {"Escape"}, "", "last:char 27"},
      {"e acute", {}, "\u00E9", "last:char 130"},
      // X10 mouse report: button 1 down at 0-based column 9, row 4.
      {"click", {}, "\x1b[M *%", "last:click 5,10"},
  };
  TmuxSession session("exec " + kDemo, 80, 25);
  ASSERT_TRUE(session.WaitForText("frontend-demo"));
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    if (test.keys.empty()) {
      session.SendLiteral(test.literal);
    } else {
      session.SendKeys(test.keys);
    }
    EXPECT_TRUE(session.WaitForText(test.shown)) << session.Capture();
  }
}

TEST_F(TerminalInTmux, AsksForALargerTerminalUntilItIsResized) {
  TmuxSession session("exec " + kDemo + " --rows 43", 80, 24);
  EXPECT_TRUE(
      session.WaitForText("veltrane needs a terminal of at least 80 x 43; this one is 80 x 24"))
      << session.Capture();
  session.Resize(80, 43);
  EXPECT_TRUE(session.WaitForText("frontend-demo")) << session.Capture();
  EXPECT_EQ(Line(session.Capture(), 43), "last-row");
}

// The demo's process: the only child of the shell that runs it.
int ChildOf(int shell) {
  std::ifstream children("/proc/" + std::to_string(shell) + "/task/" + std::to_string(shell) +
                         "/children");
  int child = 0;
  children >> child;
  return child;
}

TEST_F(TerminalInTmux, GivesTheTerminalBackOnEveryWayOut) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    int signal_number;
    int exit_status;    // as the shell reports it: 128 + the signal for a signal
    std::string shown;  // on the normal screen afterwards
  };
  const Case cases[] = {
      {"normal end, with a notice", {"n", "F10"}, 0, 0, "demo-notice"},
      {"an error the program reports", {"x"}, 0, 1, "frontend_demo: DEMO.DAT: File not found"},
      {"an exception nobody caught", {"t"}, 0, 128 + SIGABRT, ""},
      {"Ctrl+C", {"C-c"}, 0, 128 + SIGINT, ""},
      {"SIGTERM", {}, SIGTERM, 128 + SIGTERM, ""},
      {"SIGHUP", {}, SIGHUP, 128 + SIGHUP, ""},
      {"SIGQUIT", {}, SIGQUIT, 128 + SIGQUIT, ""},
      {"SIGUSR1", {}, SIGUSR1, 128 + SIGUSR1, ""},
      {"SIGUSR2", {}, SIGUSR2, 128 + SIGUSR2, ""},
      {"SIGALRM", {}, SIGALRM, 128 + SIGALRM, ""},
  };
  const std::string terminal_state =
      "alternate #{alternate_on} mouse #{mouse_any_flag} cursor #{cursor_flag} keypad "
      "#{keypad_cursor_flag}";
  // The shell outlives the demo, reports how it ended, and keeps the terminal as the demo left
  // it. Its trap lets Ctrl+C reach the demo alone.
  const std::string command = "trap : INT; " + kDemo + "; echo \"ended: $?\"; exec sleep 600";
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    TmuxSession session(command, 80, 25);
    ASSERT_TRUE(session.WaitForText("frontend-demo"));
    ASSERT_EQ(session.Query(terminal_state), "alternate 1 mouse 1 cursor 0 keypad 1");
    if (test.signal_number != 0) {
      kill(ChildOf(session.ProcessId()), test.signal_number);
    } else {
      session.SendKeys(test.keys);
    }
    EXPECT_TRUE(session.WaitForText("ended: " + std::to_string(test.exit_status)))
        << session.Capture();
    EXPECT_EQ(session.Query(terminal_state), "alternate 0 mouse 0 cursor 1 keypad 0");
    EXPECT_NE(session.Capture().find(test.shown), std::string::npos) << session.Capture();
  }
}

}  // namespace
}  // namespace veltrane::frontend::terminal
