// SPDX-License-Identifier: MIT
// Double-double arithmetic: each product's error comes exact from a fused multiply-add, each
// sum's from Knuth's two-sum.
#include "tables/compensated_sum.h"

namespace veltrane::tables {

namespace {

TwoDoubles TwoSum(double a, double b) {
  const double sum = a + b;
  const double part = sum - a;
  return {sum, (a - (sum - part)) + (b - part)};
}

TwoDoubles Normalized(double high, double low) { return TwoSum(high, low); }

// a × b for a double-double a and a double b.
TwoDoubles Times(const TwoDoubles& a, double b) {
  const double product = a.high * b;
  return Normalized(product, std::fma(a.high, b, -product) + a.low * b);
}

TwoDoubles Square(const TwoDoubles& a) {
  const double product = a.high * a.high;
  return Normalized(product, std::fma(a.high, a.high, -product) + 2.0 * a.high * a.low);
}

TwoDoubles Minus(const TwoDoubles& a, const TwoDoubles& b) {
  const TwoDoubles high = TwoSum(a.high, -b.high);
  return Normalized(high.high, high.low + a.low - b.low);
}

// a / b, with one correction step.
TwoDoubles Divided(const TwoDoubles& a, const TwoDoubles& b) {
  const double first = a.high / b.high;
  const TwoDoubles rest = Minus(a, Times(b, first));
  return Normalized(first, rest.high / b.high);
}

}  // namespace

TwoDoubles CompensatedSum::Value() const { return Normalized(sum_, errors_); }

double MeanOf(const CompensatedSum& sum, double count) {
  const TwoDoubles mean = Divided(sum.Value(), {count, 0.0});
  return mean.high;
}

double SampleDeviationOf(const CompensatedSum& sum, const CompensatedSum& squares, double count) {
  // (n Σx² − (Σx)²) / (n (n − 1)): the difference is exact to twice the precision, so a spread
  // far below the values themselves keeps its digits.
  const TwoDoubles spread = Minus(Times(squares.Value(), count), Square(sum.Value()));
  if (spread.high <= 0.0) return 0.0;
  const double pairs = count * (count - 1.0);
  const TwoDoubles variance =
      Divided(spread, Normalized(pairs, std::fma(count, count - 1.0, -pairs)));
  const double root = std::sqrt(variance.high);
  const double rest = std::fma(-root, root, variance.high) + variance.low;
  return root + rest / (2.0 * root);
}

}  // namespace veltrane::tables
