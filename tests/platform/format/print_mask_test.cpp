// SPDX-License-Identifier: MIT
#include "platform/format/print_mask.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace veltrane::format {
namespace {

// Checks how a double is laid out in a field of fixed width, first by FormatField alone and then
// by PrintMask, which finds the # fields of a mask and fills them from a list of values in order.
// Single widens a float without changing its value, so a case holds what single precision really
// keeps: 99.995F is about 99.9950027, which rounds up to 100.00.
double Single(float value) { return static_cast<double>(value); }

TEST(FormatField, RoundsHalvesAwayFromZeroAndAlignsRight) {
  // A field is integer_digits wide, plus one for the point and the decimals: 3 and 4 make 8
  // characters. With decimals at -1 there is no point either, so 7 and -1 make 7. A minus sign
  // uses one of the integer positions.
  struct Case {
    double value;
    int integer_digits;
    int decimals;
    const char* text;
  };
  // nextafter(1000.0F, 0.0F) is 1000 - 2^-14, about 999.99994: it rounds down to 999.9999 and so
  // still fits three integer digits.
  const Case cases[] = {
      {0.5, 3, 4, "  0.5000"},
      {0.0, 3, 4, "  0.0000"},
      {-5.25, 3, 4, " -5.2500"},
      {Single(-12.3456F), 3, 4, "-12.3456"},
      {Single(123.4567F), 3, 4, "123.4567"},
      {Single(std::nextafter(1000.0F, 0.0F)), 3, 4, "999.9999"},
      {Single(-99.9999F), 3, 4, "-99.9999"},
      // Exact binary ties: 0.03125 × 10^4 = 312.5, 0.125 × 10^2 = 12.5.
      {0.03125, 3, 4, "  0.0313"},
      {-0.03125, 3, 4, " -0.0313"},
      {0.125, 1, 2, "0.13"},
      {2.5, 1, -1, "3"},
      {-2.5, 2, -1, "-3"},
      // The 0 before the point only where a position is free for it.
      {-0.5, 1, 2, "-.50"},
      {0.5, 1, 2, "0.50"},
      {0.5, 0, 2, ".50"},
      {0.0, 7, -1, "      0"},
      {Single(-0.00001F), 3, 4, " -0.0000"},  // rounds to zero, keeps its sign
      {86400.0, 7, -1, "  86400"},
      {-86400.0, 7, -1, " -86400"},
      {9999999.0, 7, -1, "9999999"},
      // More decimals than the fast way handles: still exact (2^-9 × 10^8 = 195312.5).
      {0.001953125, 1, 8, "0.00195313"},
      {1.0 / 3.0, 1, 10, "0.3333333333"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatField(c.value, c.integer_digits, c.decimals), c.text);
  }
}

TEST(FormatField, WritesWhatDoesNotFitInFullAfterAPercentSign) {
  struct Case {
    double value;
    int integer_digits;
    int decimals;
    const char* text;
  };
  // Whether a value fits is decided on its rounded digits: the single next to -100 is about
  // -99.999992, becomes -100.0000 and needs four integer positions. With no integer digits there
  // is no room for the sign of -0.5, and the full form then also gets its 0. Large values keep all
  // their digits, and infinities and NaN are marked with the percent sign too.
  const Case cases[] = {
      {1000.0, 3, 4, "%1000.0000"},
      {999.99995, 3, 4, "%1000.0000"},  // fits before rounding, not after
      {Single(std::nextafter(-100.0F, 0.0F)), 3, 4, "%-100.0000"},
      {-100.0, 3, 4, "%-100.0000"},
      {Single(99.995F), 2, 2, "%100.00"},
      {10000000.0, 7, -1, "%10000000"},
      {-0.5, 0, 2, "%-0.50"},
      {1e16, 3, 4, "%10000000000000000.0000"},
      {Single(std::numeric_limits<float>::max()), 3, 4,
       "%340282346638528859811704183484516925440.0000"},
      {std::numeric_limits<double>::infinity(), 3, 4, "%inf"},
      {-std::numeric_limits<double>::infinity(), 3, 4, "%-inf"},
      {std::nan(""), 3, 4, "%nan"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatField(c.value, c.integer_digits, c.decimals), c.text);
  }
}

TEST(PrintMask, FillsEachFieldOfTheProgramsMasks) {
  struct Case {
    const char* mask;
    std::vector<double> values;
    const char* text;
  };
  // Characters outside the fields are copied as they stand, such as the period of "no fields.",
  // which has no # before it. A value that does not fit pushes the rest of the line to the right:
  // %1000.000 takes nine characters where ###.### has seven.
  const Case cases[] = {
      {"###.####", {0.5}, "  0.5000"},
      {"Sc###.### Off###.###", {1.0, 2.5}, "Sc  1.000 Off  2.500"},
      {"Sc###.### Off###.###", {1000.0, -0.5}, "Sc%1000.000 Off -0.500"},
      {"Time      = #######", {3600.0}, "Time      =    3600"},
      {"Time      = #######", {10000000.0}, "Time      = %10000000"},
      {"JoulesIn  = ####.##", {Single(1234.5678F)}, "JoulesIn  = 1234.57"},
      {"JoulesOut = ####.##", {-0.5}, "JoulesOut =   -0.50"},
      {"JSumOfRun = ####.##", {Single(99999.99F)}, "JSumOfRun = %99999.99"},
      {"RefrigPwr = ##.####", {Single(2.0065F)}, "RefrigPwr =  2.0065"},
      {"Gas = ###.##", {5.0}, "Gas =   5.00"},
      {"Gas = ###.##", {Single(-12.345F)}, "Gas = -12.35"},
      {"Total ###. pieces", {12.0}, "Total  12. pieces"},
      {"no fields.", {}, "no fields."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    const PrintMask mask(c.mask);
    // Format throws when the counts differ, so a mask whose fields are miscounted is reported here
    // first, with both numbers.
    EXPECT_EQ(mask.FieldCount(), c.values.size());
    EXPECT_EQ(mask.Format(c.values), c.text);
  }
}

TEST(PrintMask, RefusesAValueCountThatDiffersFromItsFields) {
  // Two fields, so one value is too few and three are too many. The single value is passed
  // directly, without a list.
  const PrintMask mask("Sc###.### Off###.###");
  EXPECT_THROW(mask.Format(1.0), std::invalid_argument);
  const std::vector<double> three = {1.0, 2.0, 3.0};
  EXPECT_THROW(mask.Format(three), std::invalid_argument);
}

}  // namespace
}  // namespace veltrane::format
