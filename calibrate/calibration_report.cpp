// SPDX-License-Identifier: MIT
#include "calibrate/calibration_report.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace veltrane::calibrate {

namespace {

// Formats one value. The format must take exactly one double, and text past 63 characters is cut
// to fit the buffer.
std::string Number(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// A missing value becomes an empty string, so in a CSV row its commas still stand and the later
// columns keep their places.
std::string Optional(const char* format, const std::optional<double>& value) {
  return value ? Number(format, *value) : std::string();
}

// Takes a fraction, not a percentage, and keeps its sign: 0.0123 gives "1.23" and -0.0123 gives
// "-1.23". The caller adds the percent sign.
std::string Percent(double part) { return Number("%.2f", 100.0 * part); }

// Writes an explicit null for a missing value, so the key is present in the object either way.
nlohmann::json JsonOf(const std::optional<double>& value) {
  return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

std::string SourceText(const Calibration& calibration) {
  switch (calibration.source) {
    case StepSource::RunLog:
      return "the steps are the programme levels of the run log";
    case StepSource::InputPowerBesideLog:
      return "the run log names no programme level: the steps are found in the input power "
             "(channel 64)";
    default:
      return "no run log: the steps are found in the input power (channel 64)";
  }
}

// The step is the half-open index range [first, end) into series.points, so its last record is at
// end - 1 and the range must not be empty. The series must be the one the calibration was made
// from, or the indices name other records. The number is the one printed, counted from 1.
std::string StepText(const HeatStep& step, std::size_t number, const RunSeries& series) {
  const BalancePoint& first = series.points[step.first];
  const BalancePoint& last = series.points[step.end - 1];
  std::string text =
      "Step " + std::to_string(number) + ": records " + std::to_string(first.record) + "-" +
      std::to_string(last.record) + ", run clock " + std::to_string(first.elapsed_seconds) + "-" +
      std::to_string(last.elapsed_seconds) + " s (" + first.date + " " + first.time + ")\n";
  // With a known power before the step this reads "1.0000 W -> 2.0000 W"; without one, only
  // "2.0000 W".
  text += "  input power   " +
          (step.power_before ? Number("%.4f", *step.power_before) + " W -> " : "") +
          Number("%.4f", step.power_after) + " W\n";
  if (step.fit) {
    text += "  tau           " + Number("%.1f", step.fit->tau) + " s +- " +
            Number("%.1f", step.fit->tau_error) + " (fit residual " +
            Number("%.5f", step.fit->residual_rms) + " K rms)\n";
    text += "  T-infinity    " + Number("%.5f", step.fit->level) + " K\n";
  } else {
    text += "  not fitted    " + step.not_fitted + "\n";
  }
  // Only conductance is tested, yet heat_capacity is dereferenced too: the two must be set
  // together. A step without a fit gets neither line, since its reason already stands above.
  if (step.conductance) {
    text += "  G = dP/dT     " + Number("%.4f", *step.conductance) + " W/K\n";
    text += "  C = tau x G   " + Number("%.1f", *step.heat_capacity) + " J/K\n";
  } else if (step.fit) {
    text += "  G, C          no fitted level before this step to compare\n";
  }
  // The differences carry an explicit sign, and plus means more heat went out than in: 100.0 J in
  // and 103.5 J out print "+3.5".
  text += "  joules in     " + Number("%.1f", step.joules_in) + " J, out " +
          Number("%.1f", step.joules_out) + " J, out - in " +
          Number("%+.1f", step.joules_out - step.joules_in) + " J; without the first interval " +
          Number("%+.1f", step.joules_out_after_first - step.joules_in_after_first) + " J\n";
  return text;
}

}  // namespace

// Also supplies the "advice" value of the JSON, so a change of wording here reaches programs too.
// closes is a signed fraction and the sentence gives only its size: -0.001 reads "0.1 %".
std::string AdjustSentence(const Calibration& calibration) {
  return "Adjust PowerOutOfCal to " + Number("%.4f", calibration.refrig_power) + " (now " +
         Number("%.4f", calibration.refrig_power_now) + "): the balance then closes to " +
         Number("%.1f", std::abs(100.0 * calibration.closes)) + " %";
}

// Needs tau and tau_spread to be set, since both are dereferenced without a test; G and C may be
// missing.
std::string ReportText(const Calibration& calibration, const RunSeries& series) {
  std::string text = "Calibration of " + calibration.data_name + ": " +
                     std::to_string(calibration.steps.size()) + " heat steps; " +
                     SourceText(calibration) + ".\n\n";
  // StepText ends with its own newline, so the one added here leaves a blank line between steps.
  for (std::size_t k = 0; k < calibration.steps.size(); ++k)
    text += StepText(calibration.steps[k], k + 1, series) + "\n";
  text += "The run\n";
  text += "  tau           " + Number("%.1f", *calibration.tau) + " s (spread " +
          Number("%.1f", *calibration.tau_spread) + ")\n";
  // This one test stands for four values: conductance, heat_capacity and both spreads must be
  // present or absent together.
  if (calibration.conductance) {
    text += "  G             " + Number("%.4f", *calibration.conductance) + " W/K (spread " +
            Number("%.4f", *calibration.conductance_spread) + ")\n";
    // The last figure is how far the fitted C lies from the constant the balance uses: a ratio of
    // 1.05 prints "+5.0 %".
    text += "  C             " + Number("%.1f", *calibration.heat_capacity) + " J/K (spread " +
            Number("%.1f", *calibration.heat_capacity_spread) + "); the balance takes " +
            Number("%.0f", kBalanceJoulesPerVolt) + " J per volt, " +
            Number("%+.1f", 100.0 * (*calibration.heat_capacity / kBalanceJoulesPerVolt - 1.0)) +
            " %\n";
  }
  text += "  RefrigPwr     " + Number("%.4f", calibration.refrig_power) + " +- " +
          Number("%.4f", calibration.refrig_power_error) + " (least squares over the records)\n";
  // closes_from and closes_end are again a half-open index range, not record numbers. Both
  // percentages keep their sign here, unlike in the closing sentence.
  text += "  balance       over records " +
          std::to_string(series.points[calibration.closes_from].record) + "-" +
          std::to_string(series.points[calibration.closes_end - 1].record) + " closes to " +
          Percent(calibration.closes_now) + " % at " +
          Number("%.4f", calibration.refrig_power_now) + ", " + Percent(calibration.closes) +
          " % at " + Number("%.4f", calibration.refrig_power) + "\n\n";
  return text + AdjustSentence(calibration) + "\n";
}

// The header and the row below are two separate lists of 17 columns, so a column added to one must
// go into the other at the same place. Rows end in CR LF.
std::string ReportCsv(const Calibration& calibration, const RunSeries& series) {
  std::string text =
      "step,first_record,last_record,first_elapsed_s,last_elapsed_s,power_before_w,power_after_w,"
      "tau_s,tau_error_s,fit_residual_k,t_inf_k,conductance_w_per_k,heat_capacity_j_per_k,"
      "joules_in,joules_out,joules_in_after_first,joules_out_after_first\r\n";
  for (std::size_t k = 0; k < calibration.steps.size(); ++k) {
    const HeatStep& step = calibration.steps[k];
    const BalancePoint& first = series.points[step.first];
    const BalancePoint& last = series.points[step.end - 1];
    // Picks one member of the fit by pointer, so a step without a fit leaves its four fit cells
    // empty without a test at each.
    const auto fit = [&](double ExponentialFit::*field) {
      return step.fit ? std::optional<double>((*step.fit).*field) : std::nullopt;
    };
    // The digits vary by column: seven for the temperature level and the joules, whose small
    // differences matter, three for the error and the residual. An infinite tau_error prints as
    // "inf".
    text += std::to_string(k + 1) + "," + std::to_string(first.record) + "," +
            std::to_string(last.record) + "," + std::to_string(first.elapsed_seconds) + "," +
            std::to_string(last.elapsed_seconds) + "," + Optional("%.6g", step.power_before) + "," +
            Number("%.6g", step.power_after) + "," + Optional("%.6g", fit(&ExponentialFit::tau)) +
            "," + Optional("%.3g", fit(&ExponentialFit::tau_error)) + "," +
            Optional("%.3g", fit(&ExponentialFit::residual_rms)) + "," +
            Optional("%.7g", fit(&ExponentialFit::level)) + "," +
            Optional("%.6g", step.conductance) + "," + Optional("%.6g", step.heat_capacity) + "," +
            Number("%.7g", step.joules_in) + "," + Number("%.7g", step.joules_out) + "," +
            Number("%.7g", step.joules_in_after_first) + "," +
            Number("%.7g", step.joules_out_after_first) + "\r\n";
  }
  return text;
}

// Objects of this JSON type keep their keys sorted, so the output is alphabetical and "run" comes
// before "steps", whatever the order written here.
std::string ReportJson(const Calibration& calibration, const RunSeries& series) {
  nlohmann::json steps = nlohmann::json::array();
  for (const HeatStep& step : calibration.steps) {
    const BalancePoint& first = series.points[step.first];
    const BalancePoint& last = series.points[step.end - 1];
    // The fit values share one test each, giving null without a fit. An infinite tau_error also
    // comes out as null, because JSON has no infinity.
    nlohmann::json json = {
        {"first_record", first.record},
        {"last_record", last.record},
        {"first_elapsed_s", first.elapsed_seconds},
        {"last_elapsed_s", last.elapsed_seconds},
        {"power_before_w", JsonOf(step.power_before)},
        {"power_after_w", step.power_after},
        {"tau_s", step.fit ? nlohmann::json(step.fit->tau) : nullptr},
        {"tau_error_s", step.fit ? nlohmann::json(step.fit->tau_error) : nullptr},
        {"fit_residual_k", step.fit ? nlohmann::json(step.fit->residual_rms) : nullptr},
        {"t_inf_k", step.fit ? nlohmann::json(step.fit->level) : nullptr},
        {"conductance_w_per_k", JsonOf(step.conductance)},
        {"heat_capacity_j_per_k", JsonOf(step.heat_capacity)},
        {"joules_in", step.joules_in},
        {"joules_out", step.joules_out},
        {"joules_in_after_first", step.joules_in_after_first},
        {"joules_out_after_first", step.joules_out_after_first},
    };
    // This key exists only on steps without a fit; readers must not expect it on the others.
    if (!step.fit) json["not_fitted"] = step.not_fitted;
    steps.push_back(json);
  }
  // Both input power sources give "input-power" here, though the text report tells them apart. The
  // closes values are signed fractions turned into percent.
  const nlohmann::json run = {
      {"data_file", calibration.data_name},
      {"steps_from", calibration.source == StepSource::RunLog ? "run-log" : "input-power"},
      {"tau_s", JsonOf(calibration.tau)},
      {"conductance_w_per_k", JsonOf(calibration.conductance)},
      {"heat_capacity_j_per_k", JsonOf(calibration.heat_capacity)},
      {"balance_heat_capacity_j_per_k", calibration.balance_heat_capacity},
      {"refrig_power", calibration.refrig_power},
      {"closes_first_record", series.points[calibration.closes_from].record},
      {"closes_last_record", series.points[calibration.closes_end - 1].record},
      {"refrig_power_error", calibration.refrig_power_error},
      {"refrig_power_now", calibration.refrig_power_now},
      {"closes_percent", 100.0 * calibration.closes},
      {"closes_percent_now", 100.0 * calibration.closes_now},
      {"advice", AdjustSentence(calibration)},
  };
  // Each inner pair starts with a string, which makes the outer list an object and not an array.
  // dump throws if a string such as data_name is not valid UTF-8.
  return nlohmann::json{{"steps", steps}, {"run", run}}.dump(2) + "\n";
}

}  // namespace veltrane::calibrate
