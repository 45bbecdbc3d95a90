#include "model/numfmt.h"

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

TEST(NumFmt, FormString) {
  EXPECT_EQ(get_form_string(0), "-0.");
  EXPECT_EQ(get_form_string(-5), "-0.");
  EXPECT_EQ(get_form_string(1), "-0.0");
  EXPECT_EQ(get_form_string(3), "-0.000");
  const std::string s = get_form_string(127);
  EXPECT_EQ(s.size(), 130u);
  EXPECT_EQ(s.find_first_not_of('0', 3), std::string::npos);
}

TEST(NumFmt, GoodRound) {
  struct row {
    double x;
    int n;
    double want;
  };
  const row rows[] = {
      {2.5, 0, 3},        {-2.5, 0, -3},     {0.5, 0, 1},     {1.5, 0, 2},  // halves away from zero
      {0.25, 1, 0.3},     {-0.25, 1, -0.3},  {1.005, 2, 1.0},                // 1.005*100 lies below 100.5
      {125, -1, 130},     {0.1225, 3, 0.123},                                // 122.49999999999999 -> 122.5 in binary
      {0.49999999999999994, 0, 0},                                          // no +0.5 trick
      {1e300, 2, 1e300},  {1.23456, 4, 1.2346},
      // Scaled to a whole number: the value itself, not the neighbour that
      // 1.8474337369372327 * 1e16 / 1e16 gives.
      {1.8474337369372327, 16, 1.8474337369372327}, {-1.8474337369372327, 16, -1.8474337369372327},
      {0.1, 127, 0.1},
      // Past 15 decimals the value itself: the product would round 0.44010771117508113
      // to ...812, its exact value rounds to ...811.
      {0.44010771117508113, 16, 0.44010771117508113},
      // Scaling overflows: the value, never infinity.
      {1e308, 4, 1e308}, {-1e308, 127, -1e308},
      {std::numeric_limits<double>::max(), 1, std::numeric_limits<double>::max()}};
  for (const row& r : rows) EXPECT_EQ(good_round(r.x, r.n), r.want) << r.x << " to " << r.n;

  // The sign is applied after the division: a small negative gives -0, -0 gives +0.
  EXPECT_TRUE(std::signbit(good_round(-0.04, 1)));
  EXPECT_EQ(good_round(-0.04, 1), 0.0);
  EXPECT_FALSE(std::signbit(good_round(-0.0, 1)));
  EXPECT_TRUE(std::isnan(good_round(std::nan(""), 2)));
}

TEST(NumFmt, ClampDigits) {
  const int in[] = {-128, -1, 0, 7, 15, 16, 127, 1 << 30};
  const int want[] = {0, 0, 0, 7, 15, 16, 127, 127};
  for (std::size_t i = 0; i < std::size(in); ++i) EXPECT_EQ(clamp_digits(in[i]), want[i]) << in[i];
}

TEST(NumFmt, FormatFixed) {
  struct row {
    double v;
    int d;
    const char* want;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const row rows[] = {
      {1.424, 4, "1.4240"},
      {0.56533, 4, "0.5653"},
      {-3.25, 1, "-3.3"},  // exact half: away from zero
      {3.25, 1, "3.3"},
      {0.125, 2, "0.13"},
      {-0.125, 2, "-0.13"},
      {2.5, 0, "3"},  // no point for 0 decimals
      {-1.5, 0, "-2"},
      {0.5, 0, "1"},
      {0.4, 0, "0"},
      {1.005, 2, "1.00"},  // stored below its half
      {0.1225, 3, "0.122"},
      {9.9996, 3, "10.000"},  // carry through every digit
      {999.5, 0, "1000"},
      {1e20, 2, "100000000000000000000.00"},
      {1.0 / 65536, 15, "0.000015258789063"},  // exact half at the 16th decimal
      // Every count up to 127: the exact binary value, correctly rounded.
      {1.4937955867533181, 16, "1.4937955867533181"},
      {1.0 / 3, 40, "0.3333333333333333148296162562473909929395"},
      {0.1, 20, "0.10000000000000000555"},
      {0.1, 60, "0.100000000000000005551115123125782702118158340454101562500000"},
      {0x1p-128, 127,  // a tie at the 128th decimal
       "0.00000000000000000000000000000000000000293873587705571876992184"
       "13430556141945466638919302188037718792656960431486368179321289063"},
      {123.456, -3, "123"},
      // A value that rounds to zero never shows a minus sign.
      {-0.0004, 3, "0.000"},
      {-0.0, 3, "0.000"},
      {-0.0, 0, "0"},
      {-0.4, 0, "0"},
      {-std::numeric_limits<double>::denorm_min(), 15, "0.000000000000000"},
      {-0.0005, 3, "-0.001"},  // 0.0005 is stored just above its half
      {std::nan(""), 2, "NaN"},
      {inf, 2, "INF"},
      {-inf, 2, "-INF"},
  };
  for (const row& r : rows) EXPECT_EQ(format_fixed(r.v, r.d), r.want) << r.v << " with " << r.d;

  // The largest values print in full without overflowing a buffer.
  const std::string big = format_fixed(-std::numeric_limits<double>::max(), 15);
  EXPECT_EQ(big.size(), 1u + 309u + 1u + 15u);
  EXPECT_EQ(big.substr(0, 18), "-17976931348623157");
  EXPECT_EQ(big.substr(big.size() - 16), ".000000000000000");
  const std::string longest = format_fixed(-std::numeric_limits<double>::max(), 127);
  EXPECT_EQ(longest.size(), 1u + 309u + 1u + 127u);

  // 2^-60 has 60 decimals; at 127 the rest are zeros.
  const std::string tiny = format_fixed(0x1p-60, 127);
  EXPECT_EQ(tiny.substr(0, 40), "0.00000000000000000086736173798840354720");
  EXPECT_EQ(tiny.size(), 2u + 127u);
  EXPECT_EQ(tiny.find_last_not_of('0'), 2u + 59u);
}

TEST(NumFmt, ShownValuesReadBack) {
  // What a field shows for a finite value is a number that reads back as the
  // value, also where scaling by 10^n overflows ("INF" would read as 0).
  struct row {
    const char* name;
    double v;
    int n;
  };
  const row rows[] = {
      {"1e308 at four decimals", 1e308, 4},
      {"largest double at 127", std::numeric_limits<double>::max(), 127},
      {"-1e305 at the focused count", -1e305, 5},
      {"2e181 at 127 (the scale overflows)", 2e181, 127},
      {"gap at 16", 1.4937955867533181, 16},
  };
  for (const row& r : rows) {
    const std::string shown = format_fixed(good_round(r.v, r.n), r.n);
    EXPECT_EQ(shown.find_first_of("INFa"), std::string::npos) << r.name << ": " << shown;
    EXPECT_EQ(parse_number(shown), r.v) << r.name;
    EXPECT_EQ(shown.size() - shown.find('.') - 1, static_cast<std::size_t>(r.n)) << r.name;
  }
}

TEST(NumFmt, FormatPatternUsesItsDecimals) {
  EXPECT_EQ(format_pattern(0.3, get_form_string(4)), "0.3000");
  EXPECT_EQ(format_pattern(0.75, get_form_string(0)), "1");
  EXPECT_EQ(format_pattern(0.75, get_form_string(127)), "0.75" + std::string(125, '0'));
  EXPECT_EQ(format_pattern(-0.00001, get_form_string(3)), "0.000");
}

TEST(NumFmt, ParseNumber) {
  struct row {
    const char* text;
    double want;
  };
  const row rows[] = {
      {"1.5", 1.5},
      {"  -2.25e1x", -22.5},
      {"+3", 3},
      {"\t7", 7},
      {"1.", 1},
      {".5", 0.5},
      {"-.5", -0.5},
      {".", 0},
      {"-", 0},
      {"+", 0},
      {"", 0},
      {"   ", 0},
      {"abc", 0},
      {"--1", 0},
      {"- 1", 0},
      {"1e", 1},  // an exponent needs digits
      {"1e+", 1},
      {"1E-2", 0.01},
      {"1e+2", 100},
      {"2.e3", 2000},
      {".e3", 0},
      {"1,5", 1},   // never the locale's comma
      {"1 2", 1},
      {"0x10", 0},
      {"12abc", 12},
      {"nan", 0},
      {"inf", 0},
      {"-Infinity", 0},
      {"1e999", 0},  // not finite
      {"-1e999", 0},
      {"1e-999", 0},
      {"0.1", 0.1},
      {"0.1000000000000000055511151231257827021181583404541015625", 0.1},
      {"9007199254740993", 9007199254740992.0},  // a tie: to even
      {"9007199254740993.0000000000000000001", 9007199254740994.0},
      {"2.2250738585072011e-308", 2.2250738585072011e-308},
      {"4.9406564584124654e-324", std::numeric_limits<double>::denorm_min()},
      {"1.7976931348623157e308", std::numeric_limits<double>::max()},
      {"00012.50", 12.5},
  };
  for (const row& r : rows) {
    const double got = parse_number(r.text);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(r.want + 0.0)) << '"' << r.text << '"';
  }
  // A negative zero reads as such; the formatter prints it as "0".
  EXPECT_TRUE(std::signbit(parse_number("-0")));
}

TEST(NumFmt, ParseNumberLongInputs) {
  // Digits beyond any double's precision and exponents beyond any range.
  EXPECT_EQ(parse_number("1" + std::string(400, '0') + "e-400"), 1.0);
  EXPECT_EQ(parse_number("0." + std::string(400, '0') + "1e401"), 1.0);
  EXPECT_EQ(parse_number("0e999999999999999999999"), 0.0);
  EXPECT_EQ(parse_number("1e99999999999999999999"), 0.0);
  EXPECT_EQ(parse_number("1e-99999999999999999999"), 0.0);
  EXPECT_EQ(parse_number(std::string(100000, '9')), 0.0);  // above the largest double
  EXPECT_EQ(parse_number(std::string(100000, ' ') + "2"), 2.0);
  // The reader stops at the first character outside the grammar, even a NUL.
  EXPECT_EQ(parse_number(std::string_view("3\0" "4", 3)), 3.0);
}

TEST(NumFmt, IgnoresTheLocale) {
  const char* old = std::setlocale(LC_ALL, nullptr);
  const std::string saved = old ? old : "C";
  bool switched = false;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
    if (std::setlocale(LC_ALL, name)) {
      switched = true;
      break;
    }
  }
  if (!switched) GTEST_SKIP() << "no locale with a decimal comma is installed";
  EXPECT_EQ(parse_number("1.5"), 1.5);
  EXPECT_EQ(parse_number("1,5"), 1.0);
  EXPECT_EQ(format_fixed(1.5, 2), "1.50");
  std::setlocale(LC_ALL, saved.c_str());
}

TEST(NumFmt, GapAndWavelength) {
  EXPECT_EQ(hc_eV_nm, 1239.842);
  EXPECT_EQ(Eg_to_wvln(1.424), 1239.842 / 1.424);
  EXPECT_EQ(wvln_to_Eg(1239.842), 1.0);
  EXPECT_NEAR(wvln_to_Eg(Eg_to_wvln(0.74424585)), 0.74424585, 1e-15);
  EXPECT_TRUE(std::isinf(Eg_to_wvln(0.0)));  // IEEE division, no trap
}
