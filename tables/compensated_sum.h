// SPDX-License-Identifier: MIT
// A sum of doubles carried in two doubles: the rounded sum and the rounding errors of every
// addition (Ogita, Rump and Oishi's Sum2), as if summed in twice the precision and rounded once.
// The statistics of single-precision values are then right to the last digit printed: the values
// and their squares are doubles exactly, so only the sums round.
#pragma once

#include <cmath>

namespace veltrane::tables {

// A double-double: the value high + low, |low| at most half an ulp of high.
struct TwoDoubles {
  double high = 0.0;
  double low = 0.0;
};

class CompensatedSum {
 public:
  void Add(double value) {
    const double sum = sum_ + value;
    const double part = sum - sum_;
    errors_ += (sum_ - (sum - part)) + (value - part);
    sum_ = sum;
  }
  // The sum, rounded once.
  double Rounded() const { return sum_ + errors_; }
  TwoDoubles Value() const;

 private:
  double sum_ = 0.0;
  double errors_ = 0.0;
};

// The mean of `count` values of sum `sum`, rounded once (nearly always as the exact mean rounds).
double MeanOf(const CompensatedSum& sum, double count);

// The sample standard deviation (n - 1) of `count` values from their sum and the sum of their
// squares; 0 when they are all one value.
double SampleDeviationOf(const CompensatedSum& sum, const CompensatedSum& squares, double count);

}  // namespace veltrane::tables
