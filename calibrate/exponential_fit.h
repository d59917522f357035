// SPDX-License-Identifier: MIT
// The fit of an exponential approach to a new level, y(t) = level + amplitude x exp(-t / tau),
// by least squares.
#pragma once

#include <optional>
#include <span>

namespace veltrane::calibrate {

struct ExponentialFit {
  double level = 0.0;      // where the approach ends (t to infinity)
  double amplitude = 0.0;  // y(0) - level
  double tau = 0.0;        // the time constant, in the unit of t
  double tau_error = 0.0;  // its standard error, from the residuals
  double residual_rms = 0.0;
};

// Fits the points (t, y), t from the start of the approach. Nothing when no time constant between
// a fifth of the first interval and ten times the span explains the points better than the ends
// of that range do, or whose approach is no larger than five times the scatter about it (no
// approach to see), or with fewer than four points.
std::optional<ExponentialFit> FitExponentialApproach(std::span<const double> t,
                                                     std::span<const double> y);

}  // namespace veltrane::calibrate
