// SPDX-License-Identifier: MIT
#include "batch/row_filter.h"

#include <muParser.h>

#include <algorithm>
#include <cctype>

#include "platform/runtime/runtime_error.h"

namespace veltrane::batch {

namespace {

// Keeps or drops rows by evaluating one muparser expression whose variables are bound to doubles
// inside the filter. A factory binds the names its kind of row has and compiles the expression
// last, as a name must be defined before muparser can read it. Each Keeps then copies a row into
// those same doubles and evaluates again, so one filter must not be used from two threads at once.
// What muparser throws while compiling or evaluating goes on as a RuntimeError.
double And(double a, double b) { return a != 0.0 && b != 0.0 ? 1.0 : 0.0; }
double Or(double a, double b) { return a != 0.0 || b != 0.0 ? 1.0 : 0.0; }
double Not(double a) { return a == 0.0 ? 1.0 : 0.0; }

[[noreturn]] void Refuse(const std::string& why) {
  throw runtime::RuntimeError(runtime::ErrorCode::Refused, "--where", 0, why);
}

}  // namespace

RowFilter::RowFilter() : parser_(std::make_unique<mu::Parser>()) {
  // The words read as the operators, with their precedence: "and" binds closer than "or".
  parser_->DefineOprt("and", And, mu::prLAND);
  parser_->DefineOprt("or", Or, mu::prLOR);
  // Takes muparser's default infix precedence, above the comparisons: !ch1 > 2 reads as (!ch1) >
  // 2, so a negated comparison needs brackets.
  parser_->DefineInfixOprt("!", Not);
}

RowFilter::~RowFilter() = default;

// A name muparser cannot take (a short name with a blank or a symbol) is left undefined.
void RowFilter::Define(const std::string& name, double& value) {
  try {
    // The parser keeps the address, not the value, so the double has to stay where it is for as
    // long as the parser is used.
    parser_->DefineVar(name, &value);
  } catch (const mu::Parser::exception_type&) {
  }
}

void RowFilter::Compile(const std::string& expression) {
  try {
    parser_->SetExpr(expression);
    // The members still hold their starting zeros here, so the result means nothing and is
    // dropped; only a syntax error or an unknown name matters.
    parser_->Eval();  // reads the whole expression now, not at the first row
  } catch (const mu::Parser::exception_type& error) {
    Refuse(error.GetMsg());
  }
}

std::unique_ptr<RowFilter> RowFilter::OfReplayRows(const std::string& expression,
                                                   const channels::ChannelTable& table) {
  std::unique_ptr<RowFilter> filter(new RowFilter());
  for (int channel = 0; channel < channels::kDisplayedChannelCount; ++channel) {
    double& value = filter->values_[static_cast<std::size_t>(channel)];
    filter->Define("ch" + std::to_string(channel), value);
  }
  // Numbers first, so that a short name that is also one (CH13) cannot stand for another channel.
  for (int channel = 0; channel < channels::kDisplayedChannelCount; ++channel) {
    double& value = filter->values_[static_cast<std::size_t>(channel)];
    std::string name = table[channel].ShortSymbolName;
    // "PIN " is cut from index 3; for an all-blank name npos + 1 wraps to 0 and the whole name
    // goes.
    name.erase(name.find_last_not_of(' ') + 1);
    // The lower channel keeps a shared name: after PIN has also defined pin, a later channel named
    // pin is passed over.
    if (name.empty() || filter->parser_->GetVar().count(name) > 0) continue;
    filter->Define(name, value);
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (filter->parser_->GetVar().count(lower) == 0) filter->Define(lower, value);
  }
  // Defined after the short names, these take over an equal one: with a channel named GAS, gas
  // means the row's gas and GAS the channel.
  filter->Define("ch80", filter->channel80_);
  filter->Define("record", filter->record_);
  filter->Define("elapsed_seconds", filter->elapsed_seconds_);
  filter->Define("gas", filter->gas_);
  filter->Define("joules_in", filter->joules_in_);
  filter->Define("joules_out", filter->joules_out_);
  filter->Compile(expression);
  return filter;
}

std::unique_ptr<RowFilter> RowFilter::OfRecords(const std::string& expression) {
  std::unique_ptr<RowFilter> filter(new RowFilter());
  for (int channel = 0; channel < channels::kConverterInputCount; ++channel) {
    filter->Define("count" + std::to_string(channel),
                   filter->counts_[static_cast<std::size_t>(channel)]);
  }
  filter->Define("record", filter->record_);
  filter->Define("elapsed_seconds", filter->elapsed_seconds_);
  filter->Define("gas", filter->gas_);
  filter->Compile(expression);
  return filter;
}

bool RowFilter::Keeps(const ReplayRow& row) {
  // Floats are widened, not rounded: a reading of 1.7F becomes about 1.70000005 and passes ch13 >
  // 1.7.
  std::copy(row.values.begin(), row.values.end(), values_.begin());
  record_ = static_cast<double>(row.record);
  elapsed_seconds_ = row.elapsed_seconds;
  gas_ = row.gas;
  joules_in_ = row.joules_in;
  joules_out_ = row.joules_out;
  channel80_ = row.channel80;
  return Holds();
}

bool RowFilter::Keeps(std::int64_t number, const records::DataRecord& record) {
  std::copy(record.counts.begin(), record.counts.end(), counts_.begin());
  record_ = static_cast<double>(number);
  elapsed_seconds_ = record.ElapsedSeconds;
  gas_ = record.GasValue;
  return Holds();
}

bool RowFilter::Holds() {
  try {
    // Any result but zero keeps the row, so a bare ch13 keeps the rows where it is not 0.
    return parser_->Eval() != 0.0;
  } catch (const mu::Parser::exception_type& error) {
    Refuse(error.GetMsg());
  }
}

}  // namespace veltrane::batch
