// SPDX-License-Identifier: MIT
#include "plot/axis_ticks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "records/record_timestamp.h"

namespace veltrane::plot {

namespace {

constexpr double kMargin = 0.05;  // of the span, on each side

// How many multiples of `step` the range holds, counted without making them.
double MultipleCount(AxisRange range, double step) {
  return std::floor(range.high / step) - std::ceil(range.low / step) + 1;
}

// Multiples of `step` inside the range.
std::vector<double> Multiples(AxisRange range, double step) {
  std::vector<double> at;
  const double last = std::floor(range.high / step);
  for (double k = std::ceil(range.low / step); k <= last; ++k) at.push_back(k * step);
  return at;
}

// The smallest of 1, 2, 5 times a power of ten that gives at most `most` multiples in the range;
// the step below it when this one would leave fewer than three, so that an axis is never read from
// one or two labels.
double RoundStep(AxisRange range, int most) {
  const double rough = (range.high - range.low) / std::max(most - 1, 1);
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  double smaller = power * 0.5;
  for (const double factor : {1.0, 2.0, 5.0, 10.0, 20.0, 50.0}) {
    const double step = power * factor;
    if (MultipleCount(range, step) <= most) return MultipleCount(range, step) >= 3 ? step : smaller;
    smaller = step;
  }
  return smaller;
}

std::string ValueLabel(double value, double step, double largest) {
  if (std::abs(value) < step * 1e-9) value = 0.0;  // a multiple of the step near zero: no "-0"
  char text[40];
  const int step_power = static_cast<int>(std::floor(std::log10(step) + 1e-9));
  if (largest >= 1e6 || largest < 1e-3) {
    if (value == 0.0) return "0";
    const int digits = std::max(0, static_cast<int>(std::floor(std::log10(largest))) - step_power);
    std::snprintf(text, sizeof text, "%.*e", digits, value);
  } else {
    std::snprintf(text, sizeof text, "%.*f", std::max(0, -step_power), value);
  }
  return text;
}

// Whole seconds, minutes, hours and days a tick step can be; then months, and years.
constexpr double kMomentSteps[] = {1,   2,    5,    10,   15,    30,    60,    120,   300,   600,
                                   900, 1800, 3600, 7200, 10800, 21600, 43200, 86400, 172800};
constexpr int kMonthSteps[] = {1, 2, 3, 6, 12, 24, 60, 120, 240, 600, 1200};
constexpr double kDay = 86400.0;

// Months counted from January of year 0.
int MonthNumber(const records::CivilParts& parts) { return parts.year * 12 + parts.month - 1; }

double MonthStart(int month_number) {
  return static_cast<double>(
      records::MomentOf({month_number / 12, month_number % 12 + 1, 1, 0, 0, 0}));
}

// The first days of every `step`-th month inside the range.
std::vector<double> MonthStarts(AxisRange range, int step) {
  int month =
      MonthNumber(records::PartsOf(static_cast<records::CivilSeconds>(std::ceil(range.low))));
  month += (step - month % step) % step;
  if (MonthStart(month) < range.low) month += step;
  std::vector<double> at;
  for (; MonthStart(month) <= range.high; month += step) at.push_back(MonthStart(month));
  return at;
}

std::vector<Tick> MonthTicks(AxisRange range, int most) {
  for (const int step : kMonthSteps) {
    // Months are at least 28 days long: a step that cannot fit is passed over uncounted.
    if ((range.high - range.low) / (28 * kDay * step) > most + 1) continue;
    const std::vector<double> at = MonthStarts(range, step);
    if (static_cast<int>(at.size()) > most) continue;
    std::vector<Tick> ticks;
    for (const double start : at) {
      const records::CivilParts p = records::PartsOf(static_cast<records::CivilSeconds>(start));
      char text[24];
      if (step % 12 == 0) {
        std::snprintf(text, sizeof text, "%04d", p.year);
      } else {
        std::snprintf(text, sizeof text, "%04d-%02d", p.year, p.month);
      }
      ticks.push_back({start, text});
    }
    return ticks;
  }
  return {};
}

std::string MomentLabel(double at, double step) {
  const records::CivilParts p =
      records::PartsOf(static_cast<records::CivilSeconds>(std::llround(at)));
  char text[40];
  if (step >= kDay || (p.hour == 0 && p.minute == 0 && p.second == 0)) {
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", p.year, p.month, p.day);
  } else if (step < 60) {
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", p.hour, p.minute, p.second);
  } else {
    std::snprintf(text, sizeof text, "%02d:%02d", p.hour, p.minute);
  }
  return text;
}

}  // namespace

AxisRange ValueRange(double low, double high) {
  if (high > low) {
    const double margin = (high - low) * kMargin;
    return {low - margin, high + margin};
  }
  const double half = low == 0.0 ? 1.0 : std::abs(low) * 0.1;
  return {low - half, low + half};
}

std::vector<Tick> ValueTicks(AxisRange range, int most) {
  const double step = RoundStep(range, most);
  const std::vector<double> at = Multiples(range, step);
  double largest = 0.0;
  for (const double value : at) largest = std::max(largest, std::abs(value));
  if (largest == 0.0) largest = step;
  std::vector<Tick> ticks;
  for (const double value : at) ticks.push_back({value, ValueLabel(value, step, largest)});
  return ticks;
}

std::vector<Tick> MomentTicks(AxisRange range, int most) {
  // The roundest step that gives at most `most` ticks, or the one below it for fewer than three.
  double step = 0.0;
  double smaller = 0.0;
  for (const double candidate : kMomentSteps) {
    if (MultipleCount(range, candidate) <= most) {
      step = MultipleCount(range, candidate) >= 3 || smaller == 0.0 ? candidate : smaller;
      break;
    }
    smaller = candidate;
  }
  if (step == 0.0) return MonthTicks(range, most);
  std::vector<Tick> ticks;
  for (const double at : Multiples(range, step)) ticks.push_back({at, MomentLabel(at, step)});
  return ticks;
}

}  // namespace veltrane::plot
