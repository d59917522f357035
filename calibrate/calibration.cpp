// SPDX-License-Identifier: MIT
#include "calibrate/calibration.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace veltrane::calibrate {

namespace {

// Turns a replayed run into a calibration. The starts of the power levels, from StepsOfInputPower
// or the run log, let Calibrate cut the series into half-open ranges of points; it fits an
// exponential approach to channel 13 in each and compares neighbouring levels for conductance and
// heat capacity. Means over the fitted steps follow. FitBalance comes last, because its
// least-squares fit over the whole run needs the finished steps to know which records to leave
// out. A run that cannot be calibrated ends in std::runtime_error, not in a partial result.
constexpr double kStepPart = 0.02;
constexpr double kStepWatts = 0.001;

std::string Number(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string RecordsText(const RunSeries& series, std::size_t first, std::size_t end) {
  return "records " + std::to_string(series.points[first].record) + "-" +
         std::to_string(series.points[end - 1].record);
}

// The range must not be empty, as the sum is divided by its length; Calibrate skips empty steps
// for this reason.
double MeanPower(const RunSeries& series, std::size_t first, std::size_t end) {
  double sum = 0.0;
  for (std::size_t k = first; k < end; ++k) sum += series.points[k].input_power;
  return sum / static_cast<double>(end - first);
}

double Seconds(const RunSeries& series, std::size_t first, std::size_t end) {
  return series.points[end - 1].elapsed_seconds - series.points[first].elapsed_seconds;
}

// Leaves the step with either a fit or a reason in not_fitted, since Calibrate builds its message
// from these reasons when no step has a fit. The step's first and end must be set beforehand.
void FitStep(const RunSeries& series, HeatStep& step) {
  const std::size_t count = step.end - step.first;
  const double interval =
      count > 1 ? Seconds(series, step.first, step.first + 2) : 60.0;  // one display interval
  // Eight records span seven intervals: at 60 s a record the message asks for 8 records (420 s).
  const std::string least = std::to_string(kLeastStepRecords) + " records (" +
                            Number("%.0f", interval * static_cast<double>(kLeastStepRecords - 1)) +
                            " s) at least";
  if (count < kLeastStepRecords) {
    step.not_fitted = "too short to fit: " + std::to_string(count) +
                      (count == 1 ? " record" : " records") + "; a step needs " + least + " and " +
                      Number("%.0f", kLeastTimeConstants) + " time constants of the cell";
    return;
  }
  std::vector<double> t;
  std::vector<double> y;
  for (std::size_t k = step.first; k < step.end; ++k) {
    // Times count from the step's own first record, so the fit's amplitude belongs to that moment;
    // CalibrationPlot counts from the same record when it draws the curve.
    t.push_back(series.points[k].elapsed_seconds - series.points[step.first].elapsed_seconds);
    y.push_back(series.points[k].cell);
  }
  const std::optional<ExponentialFit> fit = FitExponentialApproach(t, y);
  if (!fit) {
    step.not_fitted = "channel 13 shows no approach to a new level to fit";
    return;
  }
  const double lasts = t.back();
  // The time constant is known only once fitted, so this second test of length follows the fit and
  // may discard it. A tau of 400 s needs 1200 s, so a step lasting 900 s is refused.
  if (fit->tau * kLeastTimeConstants > lasts) {
    step.not_fitted = "too short to fit: it lasts " + Number("%.0f", lasts) + " s; with a time " +
                      "constant of about " + Number("%.0f", fit->tau) + " s it needs " +
                      Number("%.0f", fit->tau * kLeastTimeConstants) + " s (" +
                      Number("%.0f", kLeastTimeConstants) + " time constants)";
    return;
  }
  step.fit = fit;
}

void SumEnergies(const RunSeries& series, HeatStep& step) {
  for (std::size_t k = step.first; k < step.end; ++k) {
    const BalancePoint& point = series.points[k];
    step.joules_in += point.joules_in;
    step.joules_out += point.joules_out;
    if (k == step.first) continue;
    step.joules_in_after_first += point.joules_in;
    step.joules_out_after_first += point.joules_out;
  }
}

// What the refrigerator term is at RefrigPwr 1, from the replay's JoulesOut.
double RefrigeratorTerm(const RunSeries& series, std::size_t k) {
  // Takes the stored heat back out of JoulesOut, then the factor the replay used. Needs k of at
  // least 1 for the previous point, and a RefrigPwr other than 0, or the quotient is not finite.
  const double stored = kBalanceJoulesPerVolt * (series.points[k].cell - series.points[k - 1].cell);
  return (series.points[k].joules_out - stored) / series.refrig_power;
}

void FitBalance(const RunSeries& series, const std::vector<HeatStep>& steps, Calibration& out) {
  std::vector<bool> left_out(series.points.size(), false);
  left_out[0] = true;
  for (const HeatStep& step : steps) left_out[step.first] = true;
  double rr = 0.0, rd = 0.0, dd = 0.0, ry = 0.0, dy = 0.0;
  std::size_t used = 0;
  for (std::size_t k = 1; k < series.points.size(); ++k) {
    if (left_out[k]) continue;
    const double r = RefrigeratorTerm(series, k);
    const double d = series.points[k].cell - series.points[k - 1].cell;
    const double y = series.points[k].joules_in;
    rr += r * r;
    rd += r * d;
    dd += d * d;
    ry += r * y;
    dy += d * y;
    ++used;
  }
  const double det = rr * dd - rd * rd;
  // If the cell never moves, dd and det are 0 and nothing determines c. Written as !(det > 0.0),
  // the test also catches a NaN. Three records are the least that keep used - 2, a divisor in the
  // error below, above 0.
  if (used < 3 || !(det > 0.0)) throw std::runtime_error("too few records to fit the balance");
  const double p = (dd * ry - rd * dy) / det;
  const double c = (rr * dy - rd * ry) / det;
  double squares = 0.0;
  for (std::size_t k = 1; k < series.points.size(); ++k) {
    if (left_out[k]) continue;
    const double r = RefrigeratorTerm(series, k) * p +
                     c * (series.points[k].cell - series.points[k - 1].cell) -
                     series.points[k].joules_in;
    squares += r * r;
  }
  out.refrig_power = p;
  out.refrig_power_error =
      std::sqrt(squares / static_cast<double>(used - 2) * dd / det);  // (M^-1)_00 = dd / det
  out.balance_heat_capacity = c;
  // How the program's own sum closes, at each RefrigPwr, from the end of the first level to the
  // end of the last that ends at its power: the cell is where it was, so neither the heat it
  // stores nor the heat each interval takes at its end stands between in and out. Without such
  // a level, over the records after the first.
  std::size_t from = 1;
  std::size_t to = series.points.size();
  // Runs from the last step down to index 1, so the first match gives the longest stretch. With
  // levels of 0.5, 0.7 and 0.5 W the last one matches, and the stretch covers the second and third
  // levels.
  for (std::size_t k = steps.size(); k-- > 1;) {
    const double level = steps[0].power_after;
    if (std::abs(steps[k].power_after - level) <= kStepPart * std::abs(level)) {
      from = steps[1].first;
      to = steps[k].end;
      break;
    }
  }
  out.closes_from = from;
  out.closes_end = to;
  const auto closes = [&](double refrig_power) {
    double in = 0.0;
    double out_sum = 0.0;
    for (std::size_t k = from; k < to; ++k) {
      in += series.points[k].joules_in;
      // Only the refrigerator's part scales with RefrigPwr; the stored heat stays as it is. At the
      // replay's own value this gives back its JoulesOut. With 1000 J in and 980 J out the result
      // is -0.02.
      out_sum += RefrigeratorTerm(series, k) * refrig_power +
                 kBalanceJoulesPerVolt * (series.points[k].cell - series.points[k - 1].cell);
    }
    return (out_sum - in) / in;
  };
  out.closes_now = closes(series.refrig_power);
  out.closes = closes(p);
}

void MeanAndSpread(const std::vector<double>& values, std::optional<double>& mean,
                   std::optional<double>& spread) {
  if (values.empty()) return;
  double sum = 0.0;
  for (const double value : values) sum += value;
  mean = sum / static_cast<double>(values.size());
  double squares = 0.0;
  for (const double value : values) squares += (value - *mean) * (value - *mean);
  // Divides by n - 1: 390 and 410 give a mean of 400 and a spread of 14.1.
  spread = values.size() > 1 ? std::sqrt(squares / static_cast<double>(values.size() - 1)) : 0.0;
}

}  // namespace

std::vector<StepStart> StepsOfInputPower(const RunSeries& series) {
  std::vector<StepStart> starts;
  if (series.points.empty()) return starts;
  starts.push_back({0, std::nullopt});
  for (std::size_t k = 1; k < series.points.size(); ++k) {
    const double before = series.points[k - 1].input_power;
    const double now = series.points[k].input_power;
    const double change = std::abs(now - before);
    // Both limits must be passed. From 0.500 to 0.512 W is a step (0.012 is above 2 % of 0.512);
    // to 0.509 W is not. The limit in watts keeps flicker around zero power from counting. Only
    // neighbours are compared, so a change spread over several records can give several starts, or
    // none if it is gradual.
    if (change > kStepWatts && change > kStepPart * std::max(std::abs(before), std::abs(now)))
      starts.push_back({k, std::nullopt});
  }
  return starts;
}

Calibration Calibrate(const RunSeries& series, const std::vector<StepStart>& starts,
                      StepSource source) {
  if (series.overflow) {
    throw std::runtime_error("channel " + std::to_string(series.overflow->channel) +
                             " is in overflow at record " +
                             std::to_string(series.overflow->record) +
                             ": the energy balance cannot be trusted, nothing is calibrated");
  }
  const bool from_log = source == StepSource::RunLog;  // the log's first level is a step
  // The input power's list opens with index 0 whether or not anything steps, so it takes a second
  // start to show a step.
  if (series.points.size() < 2 || starts.empty() || (!from_log && starts.size() < 2)) {
    throw std::runtime_error(
        from_log ? "no heat step: the run log has no programme level in the records replayed"
                 : "no heat step: the input power (channel 64) never steps");
  }
  Calibration out;
  out.data_name = series.data_name;
  out.source = source;
  out.refrig_power_now = series.refrig_power;
  std::optional<double> power_before;
  // Points ahead of the first start form a level that is averaged but not fitted: the first step
  // gets its power_before from it, but still no conductance.
  if (starts.front().first > 0) power_before = MeanPower(series, 0, starts.front().first);
  out.steps.reserve(starts.size());  // `before` points into it
  const HeatStep* before = nullptr;
  for (std::size_t k = 0; k < starts.size(); ++k) {
    HeatStep step;
    step.first = starts[k].first;
    step.end = k + 1 < starts.size() ? starts[k + 1].first : series.points.size();
    // Two starts at the same point give an empty range. Skipping it leaves `before` and
    // power_before at the last real step.
    if (step.end <= step.first) continue;
    step.power_before = power_before;
    step.power_after = MeanPower(series, step.first, step.end);
    FitStep(series, step);
    SumEnergies(series, step);
    if (step.fit && before != nullptr && before->fit && step.power_before) {
      const double rise = step.fit->level - before->fit->level;
      // Levels that are practically equal leave both results unset, as the rise is the divisor.
      // Otherwise 0.2 W more for a level 0.1 higher gives a conductance of 2, and with a tau of
      // 400 s a heat capacity of 800. On a step down both differences are negative and the signs
      // cancel.
      if (std::abs(rise) > 1e-9) {
        step.conductance = (step.power_after - *step.power_before) / rise;
        step.heat_capacity = step.fit->tau * *step.conductance;
      }
    }
    power_before = step.power_after;
    out.steps.push_back(step);
    before = &out.steps.back();
  }
  std::vector<double> taus, conductances, capacities;
  for (const HeatStep& step : out.steps) {
    if (step.fit) taus.push_back(step.fit->tau);
    if (step.conductance) conductances.push_back(*step.conductance);
    if (step.heat_capacity) capacities.push_back(*step.heat_capacity);
  }
  if (taus.empty()) {
    // The first steps say why; a ramp found as steps would make hundreds of them.
    constexpr std::size_t kStepsTold = 3;
    std::string why = "no heat step can be fitted";
    for (std::size_t k = 0; k < std::min(out.steps.size(), kStepsTold); ++k) {
      why += (k == 0 ? ": step " : "; step ") + std::to_string(k + 1) + " (" +
             RecordsText(series, out.steps[k].first, out.steps[k].end) +
             "): " + out.steps[k].not_fitted;
    }
    if (out.steps.size() > kStepsTold)
      why += "; and " + std::to_string(out.steps.size() - kStepsTold) + " steps more";
    throw std::runtime_error(why);
  }
  MeanAndSpread(taus, out.tau, out.tau_spread);
  MeanAndSpread(conductances, out.conductance, out.conductance_spread);
  MeanAndSpread(capacities, out.heat_capacity, out.heat_capacity_spread);
  FitBalance(series, out.steps, out);
  return out;
}

}  // namespace veltrane::calibrate
