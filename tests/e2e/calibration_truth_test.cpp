// SPDX-License-Identifier: MIT
// The calibration against the truth: for rigs of known constants, a simulated HiLo run of the
// heat-step recipe's length (266 records, half an hour a level) is calibrated by veltrane-data as
// a process, and the RefrigPwr it recommends, typed into Adjust PowerOutOfCal of the program
// replaying the run, closes the program's own JSumOfRun.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "frontend_keys.h"
#include "program_fixture.h"
#include "support/shell_run.h"

namespace veltrane::testing {
namespace {

// At one record a minute, a level of 1800 s is about 30 records. Eight levels take about 240, so
// 266 records reach well into a ninth. With an odd number of alternating levels the run ends at
// the level it began with.
constexpr int kRecords = 266;

// The values in the constants text are repeated as numbers, which the test uses as the expected
// results, so both have to be changed together.
struct Rig {
  const char* name;
  const char* constants;  // --rig; empty: the model's own
  double heat_capacity;
  double conductance;
  double refrig_power;
};

// GoogleTest finds this by argument-dependent lookup and prints the rig's name in its messages
// instead of the bytes of the struct.
void PrintTo(const Rig& rig, std::ostream* out) { *out << rig.name; }

class CalibrationTruth : public ProgramTest, public ::testing::WithParamInterface<Rig> {
 protected:
  // The tool and the program have to convert with the same constants, so both use this copy.
  // Without overwrite_existing, copy_file fails when the file is already there.
  CalibrationTruth() {
    std::filesystem::copy_file(std::filesystem::path(VELTRANE_EXAMPLES) / "VTCONS.CON",
                               dir / "VTCONS.CON",
                               std::filesystem::copy_options::overwrite_existing);
  }
  // The tool runs in the program's own directory, so a plain name such as HS.DAT means the same
  // file to both.
  RunResult DataTool(const std::string& arguments) {
    return RunInShell(dir.Path().string(), std::string(VELTRANE_DATA_PROGRAM) + " " + arguments,
                      capture_);
  }
  TempDirectory capture_;
};

TEST_P(CalibrationTruth, RecoversTheRigAndItsRefrigPwrClosesTheProgramsBalance) {
  const Rig& rig = GetParam();
  const std::string constants = *rig.constants ? std::string(" --rig ") + rig.constants : "";
  const RunResult made =
      DataTool("simulate HS.DAT --records " + std::to_string(kRecords) +
               " --programme hilo --balance-time 1800 --constants VTCONS.CON" + constants);
  // A failed command stops the test here with its error text, before later steps use a file or a
  // report that was not made.
  ASSERT_EQ(made.status, 0) << made.err;
  const RunResult report = DataTool("calibrate HS.DAT --constants VTCONS.CON --json");
  ASSERT_EQ(report.status, 0) << report.err;
  const nlohmann::json json = nlohmann::json::parse(report.out);
  const nlohmann::json& run = json["run"];
  // The time constant is heat capacity over conductance: 1950 / 5 = 390 s for the first rig, so
  // the 1% allowed is 3.9 s.
  const double tau = rig.heat_capacity / rig.conductance;
  EXPECT_NEAR(run["tau_s"].get<double>(), tau, 0.01 * tau);
  EXPECT_NEAR(run["conductance_w_per_k"].get<double>(), rig.conductance, 0.01 * rig.conductance);
  EXPECT_NEAR(run["heat_capacity_j_per_k"].get<double>(), rig.heat_capacity,
              0.01 * rig.heat_capacity);
  const double refrig_power = run["refrig_power"].get<double>();
  EXPECT_NEAR(refrig_power, rig.refrig_power, 0.005 * rig.refrig_power);
  ASSERT_EQ(json["steps"].size(), 9U);

  // The program replays the run at the recommended RefrigPwr; its sum starts at the end of the
  // first level, as the report's closing does, and ends with the run, at the same level.
  char typed[32];
  std::snprintf(typed, sizeof typed, "%.4f", refrig_power);
  Operator().SetIdleLimit(0);
  PastWelcome().Choose('j', 'a').Answer(typed).Choose('o', 'f').Answer("HS").Choose('r', 'c');
  const int first_level = json["steps"][0]["last_record"].get<int>();
  EXPECT_EQ(run["closes_first_record"].get<int>(), first_level + 1);
  EXPECT_EQ(run["closes_last_record"].get<int>(), kRecords);
  // The 5 s past the minute let the last record of the first level be taken before Escape stops
  // the run.
  Operator().Advance(first_level * 60.0 + 5).Key(keys::Escape());
  // The sum has to restart between the two parts of the replay; otherwise it would include the
  // first level, which the report's closing leaves out.
  Choose('j', 'j').Choose('r', 'c');
  // No extra 5 s are needed, as those from the first part still count: together the two parts
  // advance kRecords * 60 + 5 seconds.
  Operator().Advance((kRecords - first_level) * 60.0).Key(keys::Escape());
  EXPECT_FALSE(Run());
  // RecordNumber is one past the last record replayed, so 267 shows that the whole file was used.
  ASSERT_EQ(program->settings.RecordNumber, kRecords + 1);
  double joules_in = 0.0;
  // Starts at 1 to skip the first level, so the energy covers the same records as the program's
  // sum.
  for (std::size_t k = 1; k < json["steps"].size(); ++k)
    joules_in += json["steps"][k]["joules_in"].get<double>();
  const double sum_of_run = program->channels.history.At(69, 0) * 1000.0;  // kJ to J
  // The sum may have either sign, so its size is held to 0.1% of the energy put in.
  EXPECT_LT(std::abs(sum_of_run), 0.001 * joules_in)
      << sum_of_run << " J of " << joules_in << " J in";
}

TEST(CalibrationRefusal, ARunItCannotCalibrateIsAMessageAndStatusOneNeverANumber) {
  TempDirectory dir;
  TempDirectory capture;
  std::filesystem::copy_file(std::filesystem::path(VELTRANE_EXAMPLES) / "VTCONS.CON",
                             dir / "VTCONS.CON");
  struct Case {
    const char* simulate;
    const char* says;
  };
  // The third case has 15 records a level: records 15 to 29 span 14 intervals of 60 s, which is
  // 840 s. Its text stops after "needs 11", leaving the rest of that figure unchecked.
  const Case cases[] = {
      {"--records 20", "no heat step: the input power (channel 64) never steps"},
      {"--records 40 --programme hilo --balance-time 240", "too short to fit: 4 records"},
      {"--records 40 --programme hilo --balance-time 900",
       "step 2 (records 15-29): too short to fit: it lasts 840 s; with a time constant of about "
       "390 s it needs 11"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.simulate);
    const std::string program = VELTRANE_DATA_PROGRAM;
    // The simulation has to succeed, so that the status of 1 below can only come from calibrate.
    ASSERT_EQ(RunInShell(dir.Path().string(),
                         program + " simulate R.DAT --constants VTCONS.CON " + c.simulate, capture)
                  .status,
              0);
    const RunResult report = RunInShell(
        dir.Path().string(), program + " calibrate R.DAT --constants VTCONS.CON", capture);
    EXPECT_EQ(report.status, 1);
    EXPECT_NE(report.err.find(c.says), std::string::npos) << report.err;
    // With nothing on standard output, a script reading it cannot take a partial result for a
    // calibration.
    EXPECT_EQ(report.out, "");
  }
}

// The time constants run from 250 s (1500 / 6) to about 473 s (2600 / 5.5), so a level of 1800 s
// lasts at least 3.8 of them. The names become part of the test names, so they have to be unique
// and use only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Rigs, CalibrationTruth,
    ::testing::Values(Rig{"TheModelsOwn", "", 1950.0, 5.0, 2.0065},
                      Rig{"TheIssuesRig",
                          "heat_capacity=2100,conductance=4.2,refrig_power=1.98,noise=2", 2100.0,
                          4.2, 1.98},
                      Rig{"AQuickCell", "heat_capacity=1500,conductance=6,refrig_power=2.1,noise=1",
                          1500.0, 6.0, 2.1},
                      Rig{"ASlowNoisyCell",
                          "heat_capacity=2600,conductance=5.5,refrig_power=1.9,noise=3,seed=9",
                          2600.0, 5.5, 1.9}),
    [](const ::testing::TestParamInfo<Rig>& rig) { return std::string(rig.param.name); });

}  // namespace
}  // namespace veltrane::testing
