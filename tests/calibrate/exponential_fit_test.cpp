// SPDX-License-Identifier: MIT
// The fit of an exponential approach: exact on exact points, and no fit where there is nothing to
// see.
#include "calibrate/exponential_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace veltrane::calibrate {
namespace {

// Samples level + amplitude * exp(-t / tau) every 60 s without noise and checks that the fit
// returns the same three numbers, or no fit for a flat curve or for three points.
TEST(ExponentialFit, RecoversAnApproachAndRefusesWhatIsNone) {
  struct Case {
    const char* name;
    double level, amplitude, tau;
    int points;
    bool fits;
  };
  // A negative amplitude starts below the level, so the first row climbs from 1.4 to 2.0. Thirty
  // points span 1740 s, which is 1.9 time constants of the slow row.
  const Case cases[] = {
      {"a rise", 2.0, -0.6, 390.0, 30, true},
      {"a fall", 1.3, 0.7, 500.0, 30, true},
      {"a slow one, seen for two time constants", 1.0, 1.0, 900.0, 30, true},
      {"no change", 1.5, 0.0, 390.0, 30, false},
      {"three points", 2.0, -0.6, 390.0, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> t;
    std::vector<double> y;
    for (int k = 0; k < c.points; ++k) {
      t.push_back(60.0 * k);
      y.push_back(c.level + c.amplitude * std::exp(-60.0 * k / c.tau));
    }
    const std::optional<ExponentialFit> fit = FitExponentialApproach(t, y);
    // ASSERT ends the test on a mismatch, before an empty fit could be dereferenced below.
    ASSERT_EQ(fit.has_value(), c.fits);
    if (!fit) continue;
    EXPECT_NEAR(fit->tau, c.tau, 1e-6 * c.tau);
    EXPECT_NEAR(fit->level, c.level, 1e-9);
    EXPECT_NEAR(fit->amplitude, c.amplitude, 1e-9);
    EXPECT_LT(fit->residual_rms, 1e-9);
  }
}

}  // namespace
}  // namespace veltrane::calibrate
