/*
 * Checks the four-variable composition record: its conversion to element fractions and back, its
 * range check and its 32-byte form, along with the vector type cvtr3. The fractions are products
 * of the variables w, x, y, z: xAl = w*x, xGa = (1-w)*x, xIn = 1-x, yP = 1-y, yAs = y*(1-z), ySb =
 * y*z. get_xVals solves these for the variables, taking each input either as a variable or as a
 * fraction. It stores out-of-range results as they come, so a caller has to ask check()
 * afterwards.
 */
#include "model/comp.h"

#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/byte_stream.h"

namespace {

// The x values share one unit among Al, Ga and In, the y values another among P, As and Sb.
struct fractions {
  double xAl, xGa, xIn, yP, yAs, ySb;
};

fractions fractions_of(const comp& c) {
  double v[6];
  c.set_compVals(v);
  return {v[0], v[1], v[2], v[3], v[4], v[5]};
}

}  // namespace

TEST(Comp, NewRecordIsInP) {
  const comp c;
  // Compared by bits, so a -0.0 would fail here.
  for (double v : c.x) EXPECT_EQ(std::bit_cast<std::uint64_t>(v), 0u);
  const fractions f = fractions_of(c);
  EXPECT_EQ(f.xAl, 0);
  EXPECT_EQ(f.xGa, 0);
  EXPECT_EQ(f.xIn, 1);
  EXPECT_EQ(f.yP, 1);
  EXPECT_EQ(f.yAs, 0);
  EXPECT_EQ(f.ySb, 0);
  EXPECT_TRUE(c.check());
}

TEST(Comp, FractionsAndPoint) {
  comp c;
  c.set(0, 1, 1, 0);  // GaAs
  fractions f = fractions_of(c);
  EXPECT_EQ(f.xAl, 0);
  EXPECT_EQ(f.xGa, 1);
  EXPECT_EQ(f.xIn, 0);
  EXPECT_EQ(f.yP, 0);
  EXPECT_EQ(f.yAs, 1);
  EXPECT_EQ(f.ySb, 0);

  c.set(0.25, 0.75, 0.5, 0.25);  // every fraction is exact in binary
  double cv[6];
  c.set_compVals(cv);
  const double want_c[6] = {0.1875, 0.5625, 0.25, 0.5, 0.375, 0.125};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(cv[i], want_c[i]) << i;

  // No expected value is -1, so a slot left unwritten shows up. The four results are xAl, xGa, yAs
  // and ySb; xIn and yP follow from them.
  double xv[4] = {-1, -1, -1, -1};
  c.set_xVals(xv);
  const double want_x[4] = {0.1875, 0.5625, 0.375, 0.125};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(xv[i], want_x[i]) << i;

  const cvtr3 p = c.get_cvtr3();
  EXPECT_EQ(p.r[0], 0.5625);  // xGa first
  EXPECT_EQ(p.r[1], 0.1875);
  EXPECT_EQ(p.r[2], 0.5);
  // The record itself is untouched.
  EXPECT_EQ(c.x[0], 0.25);
  EXPECT_EQ(c.x[3], 0.25);
}

// A non-zero m[i] marks v[i] as the fraction xAl, xGa, yAs or ySb; zero marks it as w, x, y or z
// itself. The wanted values are always the variables.
struct xvals_case {
  const char* name;
  std::int8_t m[4];
  double v[4];
  double want[4];
};

// A failure names the case, not its bytes.
void PrintTo(const xvals_case& k, std::ostream* os) { *os << k.name; }

class CompGetXVals : public testing::TestWithParam<xvals_case> {};

TEST_P(CompGetXVals, SetsComposition) {
  const xvals_case& k = GetParam();
  comp c;
  c.set(9, 9, 9, 9);  // results must not read the old record
  // Panels pass six rows; only the first four are used.
  const double v6[6] = {k.v[0], k.v[1], k.v[2], k.v[3], 123, 456};
  const std::int8_t m6[6] = {k.m[0], k.m[1], k.m[2], k.m[3], 1, 1};
  c.get_xVals(v6, m6);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(c.x[i], k.want[i]) << "variable " << i;
}

const double qnan = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Table, CompGetXVals,
    testing::Values(
        // Inverse of set_xVals in every mixture of forms.
        xvals_case{"all element fractions", {1, 1, 1, 1}, {0.1875, 0.5625, 0.375, 0.125}, {0.25, 0.75, 0.5, 0.25}},
        xvals_case{"xAl and ySb fractions", {1, 0, 0, 1}, {0.1875, 0.75, 0.5, 0.125}, {0.25, 0.75, 0.5, 0.25}},
        xvals_case{"xGa and yAs fractions", {0, 1, 1, 0}, {0.25, 0.5625, 0.375, 0.25}, {0.25, 0.75, 0.5, 0.25}},
        // All modes 0 copy whatever they are given.
        xvals_case{"all variables copied", {0, 0, 0, 0}, {-3, 7.5, 1e300, -0.0}, {-3, 7.5, 1e300, -0.0}},
        // Guarded divisions: a denominator that is not > 0 gives 0.
        xvals_case{"all fractions zero", {1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}},
        xvals_case{"w from xAl with x zero", {1, 0, 0, 0}, {0.3, 0, 0.5, 0.5}, {0, 0, 0.5, 0.5}},
        xvals_case{"x from xGa with w one", {0, 1, 0, 0}, {1, 0.4, 0.5, 0.5}, {1, 0, 0.5, 0.5}},
        xvals_case{"x from xGa with w above one", {0, 1, 0, 0}, {1.5, 0.4, 0.5, 0.5}, {1.5, 0, 0.5, 0.5}},
        xvals_case{"y from yAs with z one", {0, 0, 1, 0}, {0.5, 0.5, 0.4, 1}, {0.5, 0.5, 0, 1}},
        xvals_case{"z from ySb with y zero", {0, 0, 0, 1}, {0.5, 0.5, 0, 0.3}, {0.5, 0.5, 0, 0}},
        xvals_case{"negative xAl", {1, 1, 0, 0}, {-0.5, 0.25, 0.5, 0.5}, {0, -0.25, 0.5, 0.5}},
        // No clamping: xAl above x gives w > 1.
        xvals_case{"xAl above x gives w above one", {1, 0, 0, 0}, {0.6, 0.5, 0, 0}, {1.2, 0.5, 0, 0}},
        // Any non-zero mode means element fraction.
        xvals_case{"any nonzero mode is a fraction", {-1, 0, 0, 7}, {0.25, 0.5, 0.5, 0.25}, {0.5, 0.5, 0.5, 0.5}}),
    [](const testing::TestParamInfo<xvals_case>& i) {
      // GoogleTest wants names of letters, digits and underscores, unique within the suite, so two
      // cases must differ in more than spaces or punctuation. The cast matters because isalnum is
      // undefined for negative char values.
      std::string n;
      for (const char* c = i.param.name; *c; ++c) n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return n;
    });

// EXPECT_EQ on NaN fails; compare NaN-aware.
TEST(CompGetXValsNaN, NaNSumPassesThrough) {
  comp c;
  const double v[4] = {qnan, 0.5, 0.5, 0.5};
  const std::int8_t m[4] = {1, 1, 0, 0};
  c.get_xVals(v, m);
  // x = NaN + 0.5 is NaN, and NaN > 0 is false, so the division guard gives w = 0.
  EXPECT_EQ(c.x[0], 0);
  EXPECT_TRUE(std::isnan(c.x[1]));
}

TEST(Comp, OutOfRangeResultFailsCheck) {
  comp c;
  const double v[4] = {0.6, 0.5, 0, 0};
  const std::int8_t m[4] = {1, 0, 0, 0};
  c.get_xVals(v, m);
  EXPECT_EQ(c.x[0], 1.2);
  EXPECT_FALSE(c.check());
}

TEST(Comp, CheckBounds) {
  struct row {
    double v;
    bool ok;
  };
  // Both limits, -1e-5 and 1.00001, still pass. NaN passes too, so the check has to look for
  // values outside the range; asking whether a value lies inside would reject NaN.
  const row rows[] = {{-1e-5, true},  {1.00001, true}, {-1.1e-5, false},
                      {1.000011, false}, {0, true},    {1, true},
                      {qnan, true},       {-std::numeric_limits<double>::infinity(), false}};
  for (const row& r : rows) {
    // Each slot is tried alone among valid values, so a variable left out of the check is noticed.
    for (int slot = 0; slot < 4; ++slot) {
      comp c;
      c.set(0.5, 0.5, 0.5, 0.5);
      c.x[slot] = r.v;
      EXPECT_EQ(c.check(), r.ok) << r.v << " in slot " << slot;
    }
  }
  // One failing variable decides, whatever the others are.
  comp c;
  // The NaN in w passes without ending the search, and the 2 in y fails the record.
  c.set(qnan, 0.5, 2, 0.5);
  EXPECT_FALSE(c.check());
}

TEST(Cvtr3, Arithmetic) {
  cvtr3 a;
  a.set(3, 4, 0);
  EXPECT_EQ(a.get_len(), 5);
  cvtr3 b;
  b.set(1, 2, 3);
  const cvtr3 d = a.subtract(b);
  EXPECT_EQ(d.r[0], 2);
  EXPECT_EQ(d.r[1], 2);
  EXPECT_EQ(d.r[2], -3);
  EXPECT_EQ(a.r[0], 3);  // operands unchanged
  EXPECT_EQ(b.r[2], 3);
  // 3*1 + 4*2 + 0*3 = 11.
  EXPECT_EQ(a.dot(b), 11);
  EXPECT_EQ(a.dot(cvtr3{}), 0);
  cvtr3 c;
  // The argument is the source and c the target.
  c.copy(b);
  EXPECT_EQ(c.r[1], 2);
}

TEST(Comp, RecordRoundTripIsBitExact) {
  comp c;
  c.x[0] = std::bit_cast<double>(std::uint64_t{0x7FF8'0000'0000'1234});  // NaN with payload
  c.x[1] = -0.0;
  c.x[2] = std::numeric_limits<double>::denorm_min();
  c.x[3] = 0.1;
  byte_writer w;
  c.write(w);
  ASSERT_EQ(w.bytes().size(), 32u);
  // w first, big-endian.
  EXPECT_EQ(w.bytes()[0], 0x7F);
  EXPECT_EQ(w.bytes()[7], 0x34);
  // Byte 8 opens x, whose -0.0 has just the sign bit set: 80, then zeros.
  EXPECT_EQ(w.bytes()[8], 0x80);

  byte_reader r(w.bytes());
  comp back;
  back.read(r);
  EXPECT_FALSE(r.failed());
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(std::bit_cast<std::uint64_t>(back.x[i]), std::bit_cast<std::uint64_t>(c.x[i])) << i;
}

TEST(Comp, ShortRecordFails) {
  comp c;
  c.set(0.1, 0.2, 0.3, 0.4);
  byte_writer w;
  c.write(w);
  // Lengths 8, 16 and 24 end between two variables: the values before the cut are complete, yet
  // the record must still fail.
  for (std::size_t len = 0; len < 32; ++len) {
    byte_reader r(std::span<const std::uint8_t>(w.bytes()).first(len));
    comp back;
    back.read(r);
    EXPECT_TRUE(r.failed()) << len;
  }
}
