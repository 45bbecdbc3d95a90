#include "model/Egtype.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "model/byte_stream.h"

namespace {

comp make_comp(double w, double x, double y, double z) {
  comp c;
  c.set(w, x, y, z);
  return c;
}

cvtr3 vec(double a, double b, double c) {
  cvtr3 v;
  v.set(a, b, c);
  return v;
}

std::vector<std::uint8_t> block_of(const Egtype& e) {
  byte_writer w;
  e.write(w);
  return w.bytes();
}

struct gap_case {
  const char* name;
  double w, x, y, z;
  bool indirect;
};

void PrintTo(const gap_case& c, std::ostream* os) { *os << c.name; }

}  // namespace

class FactoryGapType : public testing::TestWithParam<gap_case> {};

TEST_P(FactoryGapType, Classifies) {
  const gap_case& k = GetParam();
  EXPECT_EQ(Egtype_store().is_Eg_indirect(make_comp(k.w, k.x, k.y, k.z)), k.indirect);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FactoryGapType,
    testing::Values(
        gap_case{"GaAs", 0, 1, 1, 0, false}, gap_case{"InP", 0, 0, 0, 0, false},
        gap_case{"InAs", 0, 0, 1, 0, false}, gap_case{"GaSb", 0, 1, 1, 1, false},
        gap_case{"InSb", 0, 0, 1, 1, false}, gap_case{"AlAs", 1, 1, 1, 0, true},
        gap_case{"AlP", 1, 1, 0, 0, true}, gap_case{"GaP", 0, 1, 0, 0, true},
        gap_case{"AlSb", 1, 1, 1, 1, true},
        // The edge of each ternary lies at its boundary.
        gap_case{"AlGaAs_w043", 0.43, 1, 1, 0, false}, gap_case{"AlGaAs_w045", 0.45, 1, 1, 0, true},
        gap_case{"AlGaSb_w043", 0.43, 1, 1, 1, false}, gap_case{"AlGaSb_w045", 0.45, 1, 1, 1, true},
        gap_case{"AlInP_x049", 1, 0.49, 0, 0, false}, gap_case{"AlInP_x051", 1, 0.51, 0, 0, true},
        gap_case{"AlInAs_x049", 1, 0.49, 1, 0, false}, gap_case{"AlInAs_x051", 1, 0.51, 1, 0, true},
        gap_case{"AlInSb_x049", 1, 0.49, 1, 1, false}, gap_case{"AlInSb_x051", 1, 0.51, 1, 1, true},
        gap_case{"GaInP_x069", 0, 0.69, 0, 0, false}, gap_case{"GaInP_x071", 0, 0.71, 0, 0, true},
        gap_case{"GaPAs_y049", 0, 1, 0.49, 0, true}, gap_case{"GaPAs_y051", 0, 1, 0.51, 0, false},
        gap_case{"GaPSb_y049", 0, 1, 0.49, 1, true}, gap_case{"GaPSb_y051", 0, 1, 0.51, 1, false},
        // On V4 every triangle contributes pi/2: S = 3pi/2, direct.
        gap_case{"OnV4", 0, 1, 0.5, 0, false},
        // Close to the boundary surface the solid angle exceeds pi in size;
        // the one-argument arc tangent got both of these wrong.
        gap_case{"GaInAsP_near_surface", 0, 0.6, 0.15, 0, false},
        gap_case{"AlGaInP_beyond_plane", 0.1, 0.7, 0, 0, true}));

TEST(Egtype, MovingABoundaryMovesTheEdge) {
  Egtype e;
  e.x_bound[0].set(0.5, 1, 1, 0);
  EXPECT_FALSE(e.is_Eg_indirect(make_comp(0.45, 1, 1, 0)));
  EXPECT_TRUE(e.is_Eg_indirect(make_comp(0.55, 1, 1, 0)));
  // The global store is a different object and keeps its factory edge.
  EXPECT_TRUE(Egtype_store().is_Eg_indirect(make_comp(0.45, 1, 1, 0)));
}

TEST(Egtype, NaNCompositionIsDirect) {
  EXPECT_FALSE(Egtype_store().is_Eg_indirect(make_comp(std::nan(""), 1, 1, 0)));
}

TEST(Egtype, SolidAngle) {
  const cvtr3 a = vec(1, 0, 0), b = vec(0, 1, 0), c = vec(0, 0, 1);
  const double pi = std::numbers::pi;
  // One octant seen from its corner.
  EXPECT_NEAR(Egtype::get_sangle3(vec(0, 0, 0), a, b, c), pi / 2, 1e-15);
  // From the other side the sign flips.
  EXPECT_NEAR(Egtype::get_sangle3(vec(0, 0, 0), a, c, b), -pi / 2, 1e-15);
  // Close to the triangle's plane (N ~ 0.1, D ~ -0.2619) the true angle is
  // above pi: 5.5538, not the wrapped 2*atan(N/D) = -0.7294.
  EXPECT_NEAR(Egtype::get_sangle3(vec(0.3, 0.3, 0.3), a, b, c), 5.5538, 1e-4);
  EXPECT_NEAR(Egtype::get_sangle3(vec(0.3, 0.3, 0.3), a, c, b), -5.5538, 1e-4);
  // A point on a vertex: N = D = 0 gives pi/2.
  EXPECT_EQ(Egtype::get_sangle3(a, a, b, c), 2 * std::atan(1.0));
  // Seen from far off, the angle shrinks to zero.
  EXPECT_NEAR(Egtype::get_sangle3(vec(-1e6, -1e6, -1e6), a, b, c), 0, 1e-9);
}

TEST(Egtype, Determinant) {
  const double id[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  const double m[3][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 10}};
  const double eq[3][3] = {{1, 1, 2}, {3, 3, 4}, {5, 5, 6}};
  EXPECT_EQ(Egtype::get_determ3(id), 1);
  EXPECT_EQ(Egtype::get_determ3(m), -3);
  EXPECT_EQ(Egtype::get_determ3(eq), 0);
}

TEST(Egtype, Cyc3) {
  const int in[] = {3, 7, -1, -4, 2, 0, 1, 5};
  const int want[] = {0, 1, 2, 2, 2, 0, 1, 2};
  for (std::size_t i = 0; i < std::size(in); ++i) EXPECT_EQ(Egtype::cyc3(in[i]), want[i]) << in[i];
}

TEST(Egtype, FactoryBlockBytes) {
  const std::vector<std::uint8_t> b = block_of(Egtype_store());
  ASSERT_EQ(b.size(), std::size_t{Egtype::block_size});
  const std::vector<std::uint8_t> first(b.begin(), b.begin() + 8);
  EXPECT_EQ(first, (std::vector<std::uint8_t>{0x3F, 0xDC, 0x28, 0xF5, 0xC2, 0x8F, 0x5C, 0x29}));
  // Boundary 7's z (the block's last Double) is 1.
  const std::vector<std::uint8_t> last(b.end() - 8, b.end());
  EXPECT_EQ(last, (std::vector<std::uint8_t>{0x3F, 0xF0, 0, 0, 0, 0, 0, 0}));

  Egtype e;
  for (comp& c : e.x_bound) c.set(7, 7, 7, 7);
  e.make();
  EXPECT_EQ(block_of(e), b);
}

TEST(Egtype, BlockRoundTripIsBitExact) {
  Egtype e;
  std::uint64_t seed = 0x0123'4567'89AB'CDEF;
  for (comp& c : e.x_bound) {
    for (double& v : c.x) {
      seed = seed * 6364136223846793005u + 1442695040888963407u;
      v = std::bit_cast<double>(seed);
    }
  }
  e.x_bound[3].x[1] = -0.0;
  const std::vector<std::uint8_t> b = block_of(e);
  ASSERT_EQ(b.size(), 256u);
  byte_reader r(b);
  Egtype back;
  back.read(r);
  EXPECT_FALSE(r.failed());
  EXPECT_EQ(r.remaining(), 0u);
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 4; ++j)
      EXPECT_EQ(std::bit_cast<std::uint64_t>(back.x_bound[i].x[j]), std::bit_cast<std::uint64_t>(e.x_bound[i].x[j]));
}

TEST(Egtype, ShortBlockFails) {
  const std::vector<std::uint8_t> b = block_of(Egtype_store());
  for (std::size_t len = 0; len < b.size(); ++len) {
    byte_reader r(std::span<const std::uint8_t>(b).first(len));
    Egtype e;
    e.read(r);
    EXPECT_TRUE(r.failed()) << len;
  }
}
