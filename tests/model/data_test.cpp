#include "model/data.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/byte_stream.h"

namespace {

comp make_comp(double w, double x, double y, double z) {
  comp c;
  c.set(w, x, y, z);
  return c;
}

double double_at(const std::vector<std::uint8_t>& b, std::size_t off) {
  std::uint64_t u = 0;
  for (std::size_t i = 0; i < 8; ++i) u = (u << 8) | b.at(off + i);
  return std::bit_cast<double>(u);
}

std::vector<std::uint8_t> block_of(const data& d) {
  byte_writer w;
  d.write(w);
  return w.bytes();
}

}  // namespace

// Every binary gives its table values exactly: the mix multiplies by exact 0s and 1s.
TEST(Data, BinariesGiveTableValuesExactly) {
  struct row {
    const char* name;
    comp c;
    double a, Eg;
  };
  // Al: w=1,x=1; Ga: w=0,x=1; In: x=0. P: y=0; As: y=1,z=0; Sb: y=1,z=1.
  const row rows[] = {
      {"AlP", make_comp(1, 1, 0, 0), 0.5451, 3.58},    {"GaP", make_comp(0, 1, 0, 0), 0.54512, 2.78},
      {"InP", make_comp(0, 0, 0, 0), 0.58686, 1.35},   {"AlAs", make_comp(1, 1, 1, 0), 0.56605, 2.671},
      {"GaAs", make_comp(0, 1, 1, 0), 0.56533, 1.424}, {"InAs", make_comp(0, 0, 1, 0), 0.60584, 0.356},
      {"AlSb", make_comp(1, 1, 1, 1), 0.61355, 1.6},   {"GaSb", make_comp(0, 1, 1, 1), 0.60959, 0.726},
      {"InSb", make_comp(0, 0, 1, 1), 0.64794, 0.17},
  };
  const data& d = data_store();
  for (const row& r : rows) {
    EXPECT_EQ(d.get_a(r.c), r.a) << r.name;
    EXPECT_EQ(d.get_Eg(r.c), r.Eg) << r.name;
    EXPECT_EQ(d.dE_prop.get(r.c), 0.0) << r.name;
  }
}

TEST(Data, TernaryIgnoresBlend) {
  data d;
  const comp c = make_comp(0, 0.47, 1, 0);  // Ga(0.47)In(0.53)As
  EXPECT_NEAR(d.get_a(c), 0.5868003, 1e-15);
  EXPECT_NEAR(d.Eg0_prop.get(c), 0.85796, 1e-15);
  EXPECT_NEAR(d.dE_prop.get(c), 0.11371415, 1e-15);
  EXPECT_NEAR(d.get_Eg(c), 0.74424585, 1e-15);
  for (double blend : {0.0, 1.0, 0.7}) {
    d.dE_prop.c = blend;
    EXPECT_NEAR(d.get_Eg(c), 0.74424585, 1e-15) << blend;
  }
}

TEST(Data, QuaternaryBlendsPlainSumAndWeightedMean) {
  data d;
  const comp c = make_comp(0, 0.5, 0.5, 0);  // Ga(0.5)In(0.5)P(0.5)As(0.5)
  EXPECT_NEAR(d.get_a(c), 0.5757875, 1e-15);
  EXPECT_NEAR(d.Eg0_prop.get(c), 1.4775, 1e-15);
  EXPECT_NEAR(d.dE_prop.get(c), 0.18421875, 1e-15);
  EXPECT_NEAR(d.get_Eg(c), 1.29328125, 1e-15);
  d.dE_prop.c = 0;
  EXPECT_NEAR(d.dE_prop.get(c), 0.2046875, 1e-15);
  d.dE_prop.c = 1;
  EXPECT_NEAR(d.dE_prop.get(c), 0.10234375, 1e-15);
}

TEST(Data, NegativeWeightDropsBowing) {
  const data& d = data_store();
  EXPECT_NEAR(d.get_Eg(make_comp(0, 0.5, 1, 0)), 0.775875, 1e-15);
  EXPECT_NEAR(d.dE_prop.get(make_comp(0, 0.5, 1, 0)), 0.114125, 1e-15);
  // y slightly above 1: the P-As weight is negative, so no bowing at all.
  const comp out = make_comp(0, 0.5, 1.00001, 0);
  EXPECT_EQ(d.dE_prop.get(out), 0.0);
  EXPECT_NEAR(d.get_Eg(out), 0.88998825, 1e-15);
  EXPECT_EQ(d.get_Eg(out), d.Eg0_prop.get(out));
}

TEST(Data, Formula) {
  struct row {
    comp c;
    int n;
    const char* want;
  };
  const row rows[] = {
      {make_comp(0.3, 1, 1, 0), 4, "Al(0.3000)Ga(0.7000)As"},
      {make_comp(0, 1, 1, 0), 4, "GaAs"},
      {make_comp(0, 1, 1, 0), 0, "GaAs"},
      {make_comp(0, 1, 1, 0), 127, "GaAs"},
      {make_comp(0, 0.5, 0.5, 0), 2, "Ga(0.50)In(0.50)P(0.50)As(0.50)"},
      // A fraction of 0.0004 is left out; one of 0.9995 or more shows no parentheses.
      {make_comp(0.0004, 1, 0, 0), 4, "GaP"},
      {make_comp(0.0005, 1, 0, 0), 4, "Al(0.0005)GaP"},
      {make_comp(0, 0.9994, 1, 0), 3, "Ga(0.999)In(0.001)As"},
      // The formatter rounds the stored binary value: 0.1225 lies just below
      // its half (good_round would give 0.123).
      {make_comp(0, 0.1225, 0, 0), 3, "Ga(0.122)In(0.877)P"},
      // n <= 0 gives the pattern "-0.": whole numbers, no point.
      {make_comp(0, 0.5, 0, 0), 0, "Ga(1)In(1)P"},
      {make_comp(0, 0.5, 0, 0), -3, "Ga(1)In(1)P"},
      // Every count is written in full, also beyond a double's 17 digits.
      {make_comp(0, 0.5, 0, 0), 20, "Ga(0.50000000000000000000)In(0.50000000000000000000)P"},
      {make_comp(0, 0.25, 1, 0.5), 2, "Ga(0.25)In(0.75)As(0.50)Sb(0.50)"},
  };
  const data& d = data_store();
  for (const row& r : rows) EXPECT_EQ(d.get_Formula(r.c, r.n), r.want) << r.want;

  comp bad = make_comp(0, std::nan(""), 0, 0);  // NaN fractions add nothing
  EXPECT_EQ(d.get_Formula(bad, 2), "P");
}

TEST(Data, FactoryBlockBytes) {
  const std::vector<std::uint8_t> b = block_of(data_store());
  ASSERT_EQ(b.size(), std::size_t{data::block_size});
  const std::vector<std::uint8_t> first(b.begin(), b.begin() + 8);
  EXPECT_EQ(first, (std::vector<std::uint8_t>{0x3F, 0xE1, 0x71, 0x75, 0x8E, 0x21, 0x96, 0x53}));
  const std::vector<std::uint8_t> c(b.begin() + 288, b.end());
  EXPECT_EQ(c, (std::vector<std::uint8_t>{0x3F, 0xC9, 0x99, 0x99, 0x99, 0x99, 0x99, 0x9A}));
  // One value from each run of nine, at its place.
  struct at {
    std::size_t off;
    double v;
  };
  const at places[] = {{0, 0.5451},   {64, 0.64794}, {72, 3.58},    {136, 0.17},   {144, 0.79},
                       {168, 0.4565}, {208, 0.368},  {216, 0.0},    {224, 1.2},    {272, 0.21},
                       {280, 0.181},  {288, 0.2}};
  for (const at& p : places) EXPECT_EQ(double_at(b, p.off), p.v) << p.off;
}

TEST(Data, BlockRoundTripIsBitExact) {
  // Every parameter gets a distinct pattern, NaN payloads and -0 included.
  data d;
  std::uint64_t seed = 0x9E37'79B9'7F4A'7C15;
  auto next = [&] {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    return std::bit_cast<double>(seed);
  };
  for (int i = 0; i < 9; ++i) {
    *d.a_prop.at(i) = next();
    *d.Eg0_prop.at(i) = next();
    *d.dE_prop.at_III(i) = next();
    *d.dE_prop.at_V(i) = next();
  }
  d.dE_prop.c = -0.0;
  *d.a_prop.at(4) = std::bit_cast<double>(std::uint64_t{0xFFF8'0000'0000'0001});

  const std::vector<std::uint8_t> b = block_of(d);
  ASSERT_EQ(b.size(), 296u);
  byte_reader r(b);
  data back;
  back.read(r);
  EXPECT_FALSE(r.failed());
  EXPECT_EQ(r.remaining(), 0u);
  auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(bits(*back.a_prop.at(i)), bits(*d.a_prop.at(i))) << i;
    EXPECT_EQ(bits(*back.Eg0_prop.at(i)), bits(*d.Eg0_prop.at(i))) << i;
    EXPECT_EQ(bits(*back.dE_prop.at_III(i)), bits(*d.dE_prop.at_III(i))) << i;
    EXPECT_EQ(bits(*back.dE_prop.at_V(i)), bits(*d.dE_prop.at_V(i))) << i;
  }
  EXPECT_EQ(bits(back.dE_prop.c), bits(-0.0));
  EXPECT_EQ(block_of(back), b);
}

TEST(Data, ShortBlockFails) {
  const std::vector<std::uint8_t> b = block_of(data_store());
  for (std::size_t len = 0; len < b.size(); ++len) {
    byte_reader r(std::span<const std::uint8_t>(b).first(len));
    data d;
    d.read(r);
    EXPECT_TRUE(r.failed()) << len;
  }
}

TEST(Data, OrderedAccessFollowsCanonicalOrders) {
  data d;
  EXPECT_EQ(d.a_prop.at(0), &d.a_prop.AlP);
  EXPECT_EQ(d.a_prop.at(3), &d.a_prop.AlAs);
  EXPECT_EQ(d.a_prop.at(8), &d.a_prop.InSb);
  EXPECT_EQ(d.dE_prop.at_III(0), &d.dE_prop.GaInP);
  EXPECT_EQ(d.dE_prop.at_III(8), &d.dE_prop.AlGaSb);
  EXPECT_EQ(d.dE_prop.at_V(0), &d.dE_prop.AlAsSb);
  EXPECT_EQ(d.dE_prop.at_V(8), &d.dE_prop.InPAs);
  for (int i : {-1, 9, 1000}) {
    EXPECT_EQ(d.a_prop.at(i), nullptr);
    EXPECT_EQ(d.dE_prop.at_III(i), nullptr);
    EXPECT_EQ(d.dE_prop.at_V(i), nullptr);
  }
}

TEST(Data, MakeRestoresFactoryValues) {
  data d;
  const std::vector<std::uint8_t> factory = block_of(d);
  EXPECT_EQ(block_of(data_store()), factory);  // the global store starts made
  for (int i = 0; i < 9; ++i) *d.Eg0_prop.at(i) = 42;
  d.dE_prop.c = 42;
  d.make();
  EXPECT_EQ(block_of(d), factory);
}

// The solver moves one variable at a time and recomputes only the half it moved:
// the other half, kept from the unmoved composition, must give the very result
// of evaluating the moved composition whole (also out of range, where bowing drops).
TEST(Data, HalvesCombineToTheWholeModel) {
  const data& d = data_store();
  const comp base[] = {make_comp(0.2, 0.47, 0.6, 0.3), make_comp(0, 1, 1, 0), make_comp(1, 0, 0, 1),
                       make_comp(0.5, 1.2, -0.1, 0.5)};
  const double moves[] = {1e-6, -0.3, 0.25};
  for (const comp& c : base)
    for (int k = 0; k < 4; ++k)
      for (double dv : moves) {
        comp moved = c;
        moved.x[k] += dv;
        const data::III_half g3 = k <= 1 ? d.III_of(moved) : d.III_of(c);
        const data::V_half g5 = k <= 1 ? d.V_of(c) : d.V_of(moved);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(d.Eg_of(g3, g5)), std::bit_cast<std::uint64_t>(d.get_Eg(moved)))
            << "k=" << k << " dv=" << dv;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(d.a_of(g3, g5)), std::bit_cast<std::uint64_t>(d.get_a(moved)))
            << "k=" << k << " dv=" << dv;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(d.Eg0_prop.get(moved) - d.dE_prop.get(moved)),
                  std::bit_cast<std::uint64_t>(d.get_Eg(moved)));
      }
}
