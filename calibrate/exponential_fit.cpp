// SPDX-License-Identifier: MIT
// Separable least squares (variable projection): for a given tau the model is linear in level and
// amplitude, which a 2 x 2 solve gives exactly, so the fit is a search over tau alone, a coarse
// scan of log tau and then a golden-section search in the best bracket. It needs no starting
// guess and cannot wander off as a three-parameter Levenberg-Marquardt can on a short, noisy
// step; the standard error comes from the full three-parameter Jacobian at the optimum.
#include "calibrate/exponential_fit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

namespace veltrane::calibrate {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr int kScanPoints = 80;
constexpr int kGoldenSteps = 100;

struct Linear {
  double level = 0.0;
  double amplitude = 0.0;
  double squares = 0.0;  // sum of squared residuals
};

std::optional<Linear> SolveLinear(std::span<const double> t, std::span<const double> y,
                                  double tau) {
  double n = 0.0, se = 0.0, see = 0.0, sy = 0.0, sey = 0.0;
  for (std::size_t k = 0; k < t.size(); ++k) {
    const double e = std::exp(-t[k] / tau);
    n += 1.0;
    se += e;
    see += e * e;
    sy += y[k];
    sey += e * y[k];
  }
  const double determinant = n * see - se * se;
  if (!(std::abs(determinant) > 1e-12 * n * see)) return std::nullopt;
  Linear fit;
  fit.level = (see * sy - se * sey) / determinant;
  fit.amplitude = (n * sey - se * sy) / determinant;
  for (std::size_t k = 0; k < t.size(); ++k) {
    const double r = y[k] - fit.level - fit.amplitude * std::exp(-t[k] / tau);
    fit.squares += r * r;
  }
  return fit;
}

double Squares(std::span<const double> t, std::span<const double> y, double log_tau) {
  const std::optional<Linear> fit = SolveLinear(t, y, std::exp(log_tau));
  if (!fit) return kInfinity;
  return fit->squares;
}

// The standard error of tau: s^2 (J'J)^-1 with J's columns 1, e and amplitude t e / tau^2.
double TauError(std::span<const double> t, const Linear& fit, double tau) {
  std::array<std::array<double, 3>, 3> m{};
  for (const double time : t) {
    const double e = std::exp(-time / tau);
    const std::array<double, 3> j = {1.0, e, fit.amplitude * time * e / (tau * tau)};
    for (std::size_t r = 0; r < 3; ++r)
      for (std::size_t c = 0; c < 3; ++c) m[r][c] += j[r] * j[c];
  }
  const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                     m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                     m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  if (!(std::abs(det) > 0.0)) return kInfinity;
  const double inverse22 = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;
  const double variance = fit.squares / static_cast<double>(t.size() - 3);
  return std::sqrt(variance * inverse22);
}

}  // namespace

std::optional<ExponentialFit> FitExponentialApproach(std::span<const double> t,
                                                     std::span<const double> y) {
  if (t.size() < 4 || t.size() != y.size()) return std::nullopt;
  const double span = t.back() - t.front();
  const double first = t[1] - t[0];
  if (!(span > 0.0) || !(first > 0.0)) return std::nullopt;
  const double low = std::log(first / 5.0);
  const double high = std::log(span * 10.0);
  int best = 0;
  double best_squares = kInfinity;
  for (int k = 0; k <= kScanPoints; ++k) {
    const double squares = Squares(t, y, low + (high - low) * k / kScanPoints);
    if (squares < best_squares) {
      best_squares = squares;
      best = k;
    }
  }
  if (best == 0 || best == kScanPoints) return std::nullopt;
  double a = low + (high - low) * (best - 1) / kScanPoints;
  double b = low + (high - low) * (best + 1) / kScanPoints;
  const double golden = (std::sqrt(5.0) - 1.0) / 2.0;
  double c = b - golden * (b - a);
  double d = a + golden * (b - a);
  double fc = Squares(t, y, c);
  double fd = Squares(t, y, d);
  for (int step = 0; step < kGoldenSteps && b - a > 1e-12; ++step) {
    if (fc < fd) {
      b = d;
      d = c;
      fd = fc;
      c = b - golden * (b - a);
      fc = Squares(t, y, c);
    } else {
      a = c;
      c = d;
      fc = fd;
      d = a + golden * (b - a);
      fd = Squares(t, y, d);
    }
  }
  const double tau = std::exp((a + b) / 2.0);
  const std::optional<Linear> linear = SolveLinear(t, y, tau);
  if (!linear) return std::nullopt;
  const double residual_rms = std::sqrt(linear->squares / static_cast<double>(t.size()));
  // An approach smaller than the scatter about it is none.
  if (!(std::abs(linear->amplitude) >
        std::max(5.0 * residual_rms, 1e-9 * (1.0 + std::abs(linear->level)))))
    return std::nullopt;
  ExponentialFit fit;
  fit.level = linear->level;
  fit.amplitude = linear->amplitude;
  fit.tau = tau;
  fit.tau_error = TauError(t, *linear, tau);
  fit.residual_rms = residual_rms;
  return fit;
}

}  // namespace veltrane::calibrate
