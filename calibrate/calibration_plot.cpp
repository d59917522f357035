// SPDX-License-Identifier: MIT
#include "calibrate/calibration_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "plot/chart.h"
#include "plot/trace_envelope.h"

namespace veltrane::calibrate {

namespace {

// Draws a calibration as two panels over one time axis: channel 13 with each step's fitted curve,
// and the running sum of out - in within each step at two values of RefrigPwr. CalibrationPlot
// prepares traces with one value for each point of the series, NaN where a trace has nothing to
// show, and Panel turns them into envelopes and finds their common range. The calibration must
// come from the same series, since its steps are indexes into it.
constexpr picture::Rgb kMeasuredColor{0, 90, 160};
constexpr picture::Rgb kFittedColor{200, 40, 30};
constexpr picture::Rgb kNowColor{120, 120, 120};
constexpr picture::Rgb kRecommendedColor{0, 140, 60};
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr float kNone = std::numeric_limits<float>::quiet_NaN();

std::string Number(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

struct Trace {
  std::string name;
  picture::Rgb color;
  std::vector<float> values;
  int dash = 0;  // the fitted curve dashed, so the measured one shows through
};

// Out - in summed from the start of each step, at a RefrigPwr; the run's first record, whose
// JoulesOut holds the whole of channel 13, is left out.
std::vector<float> StepBalance(const Calibration& calibration, const RunSeries& series,
                               double refrig_power) {
  std::vector<float> values(series.points.size(), kNone);
  for (const HeatStep& step : calibration.steps) {
    double sum = 0.0;
    for (std::size_t k = std::max<std::size_t>(step.first, 1); k < step.end; ++k) {
      const BalancePoint& point = series.points[k];
      const double stored = kBalanceJoulesPerVolt * (point.cell - series.points[k - 1].cell);
      // JoulesOut is taken apart with the RefrigPwr of the replay and put together again with the
      // one asked for; the stored heat is the same in both. At the replay's own value each term is
      // simply JoulesOut - JoulesIn.
      const double refrigerator = (point.joules_out - stored) / series.refrig_power;
      sum += refrigerator * refrig_power + stored - point.joules_in;
      values[k] = static_cast<float>(sum);
    }
  }
  return values;
}

plot::ChartPanel Panel(std::string title, std::string axis_label, const std::vector<Trace>& traces,
                       const std::vector<double>& x, const plot::Chart& chart) {
  plot::ChartPanel panel;
  panel.title = std::move(title);
  panel.axis_label = std::move(axis_label);
  panel.legend = true;
  double low = kInfinity;
  double high = -kInfinity;
  for (const Trace& trace : traces) {
    for (const float value : trace.values) {
      // NaN marks a point without a value, and an infinite one would ruin the axis, so neither may
      // reach the range.
      if (!std::isfinite(value)) continue;
      low = std::min(low, double{value});
      high = std::max(high, double{value});
    }
    panel.traces.push_back(
        {trace.name, trace.name, trace.color, 0,
         plot::TraceEnvelope(x, trace.values, chart.x, plot::PlotWidth(chart.width))});
  }
  // Without a single finite value low stays above high, and the range is then asked for at 0
  // instead of at the infinities.
  panel.y = low <= high ? plot::ValueRange(low, high) : plot::ValueRange(0.0, 0.0);
  return panel;
}

}  // namespace

std::string CalibrationPlot(const Calibration& calibration, const RunSeries& series,
                            plot::ChartFormat format) {
  std::vector<double> x;
  std::vector<float> measured;
  std::vector<float> fitted(series.points.size(), kNone);
  for (const BalancePoint& point : series.points) {
    x.push_back(point.elapsed_seconds);
    measured.push_back(static_cast<float>(point.cell));
  }
  for (const HeatStep& step : calibration.steps) {
    if (!step.fit) continue;
    for (std::size_t k = step.first; k < step.end; ++k) {
      const double t = x[k] - x[step.first];
      // The curve starts at level + amplitude on the step's first record; after one tau about 37 %
      // of the amplitude is left.
      fitted[k] =
          static_cast<float>(step.fit->level + step.fit->amplitude * std::exp(-t / step.fit->tau));
    }
  }
  plot::Chart chart;
  chart.width = plot::kDefaultWidth;
  chart.height = plot::DefaultHeight(2);
  // The mean tau can be read unchecked here because Calibrate throws when no step has a fit.
  chart.heading = "Calibration of " + calibration.data_name + ": " +
                  std::to_string(calibration.steps.size()) + " heat steps, tau " +
                  Number("%.1f", *calibration.tau) + " s";
  // The width and this range must be set before the Panel calls below, which read both to build
  // the envelopes. If the last time is not after the first, the axis is given 60 s so that it has
  // a length.
  chart.x = {x.front(), x.back() > x.front() ? x.back() : x.front() + 60.0};
  chart.x_ticks = plot::ValueTicks(chart.x, plot::TimeTickRoom(plot::PlotWidth(chart.width)));
  chart.x_caption = "elapsed seconds";
  chart.panels.push_back(Panel(
      "Channel 13, the cell, and each step's fitted approach", "K",
      {{"channel 13", kMeasuredColor, measured}, {"fitted", kFittedColor, fitted, 2}}, x, chart));
  chart.panels.push_back(
      Panel("The balance of each step, out - in summed from its start", "J",
            {{"RefrigPwr " + Number("%.4f", calibration.refrig_power_now) + " (now)", kNowColor,
              StepBalance(calibration, series, calibration.refrig_power_now)},
             {"RefrigPwr " + Number("%.4f", calibration.refrig_power) + " (recommended)",
              kRecommendedColor, StepBalance(calibration, series, calibration.refrig_power)}},
            x, chart));
  return plot::DrawChart(std::move(chart), format);
}

}  // namespace veltrane::calibrate
