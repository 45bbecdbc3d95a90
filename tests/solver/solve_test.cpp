// The solve driver: residual and weight lists, the attempt order, infinite and
// damaged targets, and real solves against the material model.
#include <gtest/gtest.h>

#include <cmath>

#include "model/data.h"
#include "solver/par_set.h"
#include "substrate_guard.h"

namespace {

constexpr std::int8_t all0[6] = {0, 0, 0, 0, 0, 0};

struct Lists {
  std::int8_t fomList[8] = {};
  int nF = -1;
  double w[8] = {};
};

Lists lists(const std::int8_t* fList, const bool* fOn, int sel) {
  Lists l;
  par_set::get_fomList(fList, fOn, l.fomList, l.nF);
  par_set::get_fomWeight(l.w, l.fomList, l.nF, sel);
  return l;
}

// The rms weighted-residual test of the solver, restated: a met composition target
// misses by well under 1e-9, a gap by 1e-8 eV, a lattice constant by 1e-9 nm.
constexpr double comp_tol = 1e-9, Eg_tol = 1e-8, a_tol = 1e-9;

}  // namespace

class Solve : public SubstrateTest {};

TEST(SolveLists, ResidualListAndWeightsBeforeAndAfterADrop) {
  bool fOn[6] = {true, true, true, true, true, true};
  for (auto order : {std::array<std::int8_t, 4>{0, 1, 4, 5}, std::array<std::int8_t, 4>{5, 4, 1, 0},
                     std::array<std::int8_t, 4>{4, 0, 5, 1}}) {
    fOn[4] = true;
    Lists l = lists(order.data(), fOn, 4);
    ASSERT_EQ(l.nF, 5);
    const std::int8_t want[6] = {0, 1, 4, 5, 6, 7};
    const double wantw[6] = {20, 20, 2, 20, 1, 1};
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(l.fomList[i], want[i]) << i;
      EXPECT_EQ(l.w[i], wantw[i]) << i;
    }
    fOn[4] = false;  // target 4 dropped
    l = lists(order.data(), fOn, 4);
    ASSERT_EQ(l.nF, 4);
    const std::int8_t want2[5] = {0, 1, 5, 6, 7};
    const double wantw2[5] = {20, 20, 20, 1, 1};
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(l.fomList[i], want2[i]) << i;
      EXPECT_EQ(l.w[i], wantw2[i]) << i;
    }
  }
  // Rows outside 0..5 are no targets; duplicates count once.
  fOn[4] = true;
  const std::int8_t damaged[4] = {9, -1, 2, 2};
  Lists l = lists(damaged, fOn, 9);
  ASSERT_EQ(l.nF, 2);
  EXPECT_EQ(l.fomList[0], 2);
  EXPECT_EQ(l.w[0], 20);

  std::int8_t pList[6];
  int nP = -1;
  const bool pOn[6] = {true, true, false, true, true, true};
  par_set::get_pList(pOn, pList, nP);
  EXPECT_EQ(nP, 4);
  EXPECT_EQ(pList[2], 3);
}

TEST_F(Solve, StartingValuesClampOnlyFreeVariables) {
  par_set p;
  p.set(0, 1, -0.5, 1.5);
  const bool pOn[6] = {true, true, false, true, true, true};
  p.get_starting_vals(pOn);
  EXPECT_EQ(p.wxyz.x[0], 0.001);
  EXPECT_EQ(p.wxyz.x[1], 0.999);
  EXPECT_EQ(p.wxyz.x[2], -0.5);  // frozen
  EXPECT_EQ(p.wxyz.x[3], 0.999);
  EXPECT_EQ(p.Eg, data_store().get_Eg(p.wxyz));
  EXPECT_EQ(p.a, data_store().get_a(p.wxyz));
}

TEST_F(Solve, FactorySubstrateSolvesToGaAs) {
  par_set p = substrate_pars();
  const std::int8_t fList[4] = {0, 1, 2, 3};
  double fVal[6];
  p.set_fVals(fVal, all0);
  std::int8_t si = -1;
  bool restricted = true;
  ASSERT_TRUE(p.solve(fList, fVal, all0, si, restricted));
  EXPECT_FALSE(restricted);
  EXPECT_EQ(si, 0);  // -1 is in no position: the search starts at position 0
  EXPECT_NEAR(p.wxyz.x[1], 1, comp_tol);
  EXPECT_NEAR(p.wxyz.x[2], 1, comp_tol);
  EXPECT_NEAR(p.Eg, 1.424, Eg_tol);
  EXPECT_NEAR(p.a, 0.56533, a_tol);
  EXPECT_FALSE(p.is_indirect);
  EXPECT_TRUE(p.is_valid);
}

TEST_F(Solve, LatticeMatchedGaInAsOnInP) {
  use_InP_substrate();
  fpar_set film;
  film.set(0, 1, 1, 0);
  film.f = 42;
  const std::int8_t fList[4] = {0, 2, 3, 5};
  const std::int8_t fMode[6] = {0, 0, 0, 0, 0, 1};
  const double fVal[6] = {0, 0, 1, 0, 0, 0};
  std::int8_t si = 5;
  bool restricted = true;
  ASSERT_TRUE(film.solve(fList, fVal, fMode, si, restricted));
  EXPECT_EQ(si, 5);  // first attempt converged: unchanged
  EXPECT_FALSE(restricted);
  EXPECT_NEAR(film.wxyz.x[1], 0.46853, 5e-5);
  EXPECT_NEAR(film.wxyz.x[1], (0.60584 - 0.58686) / (0.60584 - 0.56533), 1e-8);
  EXPECT_NEAR(film.a, 0.58686, a_tol);
  EXPECT_NEAR(film.wxyz.x[0], 0, comp_tol);
  EXPECT_NEAR(film.wxyz.x[3], 0, comp_tol);
  EXPECT_EQ(film.f, 42);  // solving never touches f
  EXPECT_TRUE(film.is_valid);
  EXPECT_FALSE(film.is_indirect);
}

TEST_F(Solve, QuaternaryOnInPAt1300nm) {
  use_InP_substrate();
  fpar_set film;
  film.set(0, 1, 1, 0);
  const std::int8_t fList[4] = {0, 3, 4, 5};
  const std::int8_t fMode[6] = {0, 0, 0, 0, 1, 1};
  const double fVal[6] = {0, 0, 0, 0, 1300, 0};
  std::int8_t si = -1;
  bool restricted = true;
  ASSERT_TRUE(film.solve(fList, fVal, fMode, si, restricted));
  EXPECT_FALSE(restricted);
  EXPECT_NEAR(1239.842 / film.Eg, 1300, 1e-5);
  EXPECT_NEAR(film.a, 0.58686, a_tol);
  EXPECT_GT(film.wxyz.x[1], 0.1);
  EXPECT_LT(film.wxyz.x[1], 0.4);
  EXPECT_GT(film.wxyz.x[2], 0.3);
  EXPECT_LT(film.wxyz.x[2], 0.9);
  EXPECT_TRUE(film.is_valid);
}

TEST_F(Solve, ConflictingTargetsDropTheLeastWeightedOne) {
  // x = 1, y = 1, z = 0 is Al(w)Ga(1-w)As, whose gap never reaches 1.0 eV.
  const std::int8_t fList[4] = {1, 2, 3, 4};
  const double fVal[6] = {0, 1, 1, 0, 1.0, 0};
  for (std::int8_t sel : {std::int8_t{4}, std::int8_t{1}, std::int8_t{-1}}) {
    SCOPED_TRACE(int(sel));
    par_set p;
    p.set(0, 1, 1, 0);
    std::int8_t si = sel;
    bool restricted = false;
    ASSERT_TRUE(p.solve(fList, fVal, all0, si, restricted));
    EXPECT_TRUE(restricted);
    ASSERT_TRUE(is_func(si, fList));
    // The first attempt dropped the target it weighted least.
    EXPECT_EQ(si, sel != -1 ? sel : fList[0]);
    // Every other target is met.
    for (int i = 0; i < 4; ++i) {
      const int row = fList[i];
      if (row == si) continue;
      const double got = row <= 3 ? p.wxyz.x[row] : p.Eg;
      EXPECT_NEAR(got, fVal[row], row <= 3 ? comp_tol : Eg_tol) << row;
    }
    EXPECT_TRUE(p.is_valid);
  }
}

TEST_F(Solve, InfiniteTargetsFailWithFlagsUnchanged) {
  use_InP_substrate();
  struct Case {
    int row;
    double value;
  };
  for (const Case c : {Case{4, 0.0}, Case{5, 100.0}}) {
    fpar_set film;
    film.set(0, 0.47, 1, 0);
    film.f = 1.25;
    film.is_indirect = true;
    film.is_valid = true;  // flags that no solve would give together with this failure
    const std::int8_t fList[4] = {0, 2, 3, static_cast<std::int8_t>(c.row)};
    std::int8_t fMode[6] = {0, 0, 0, 0, 0, 0};
    fMode[c.row] = 1;
    double fVal[6] = {0, 0, 1, 0, 0, 0};
    fVal[c.row] = c.value;
    std::int8_t si = -1;
    bool restricted = true;
    EXPECT_FALSE(film.solve(fList, fVal, fMode, si, restricted)) << c.row;
    EXPECT_TRUE(film.is_indirect);
    EXPECT_TRUE(film.is_valid);
    EXPECT_EQ(film.f, 1.25);
    EXPECT_FALSE(restricted);      // singular ends each attempt before any drop
    EXPECT_EQ(si, fList[3]);       // attempts at positions 0, 1, 2, 3
  }
}

// The attempts rotate through positions start, start+1, ... and wrap by 3, not 4:
// from start 1 they are 1, 2, 3, 1, so when all fail the index ends on position 1.
TEST_F(Solve, AttemptOrderWrapsByThree) {
  const std::int8_t fList[4] = {0, 2, 3, 4};
  std::int8_t fMode[6] = {0, 0, 0, 0, 1, 0};
  const double fVal[6] = {0, 0, 1, 0, 0, 0};  // wavelength 0: every attempt fails
  struct Case {
    std::int8_t start_index;
    int last_position;
  };
  const Case cases[] = {{-1, 3}, {0, 3}, {2, 1}, {3, 2}, {4, 3}, {77, 3}};
  for (const Case& c : cases) {
    par_set p;
    p.set(0, 0.5, 0.5, 0);
    std::int8_t si = c.start_index;
    bool restricted = false;
    EXPECT_FALSE(p.solve(fList, fVal, fMode, si, restricted));
    EXPECT_EQ(si, fList[c.last_position]) << int(c.start_index);
  }
  // The last matching position is the start when a row appears twice.
  const std::int8_t dup[4] = {4, 0, 4, 2};
  par_set p;
  p.set(0, 0.5, 0.5, 0);
  std::int8_t si = 4;
  bool restricted = false;
  EXPECT_FALSE(p.solve(dup, fVal, fMode, si, restricted));
  EXPECT_EQ(si, dup[2]);  // start 2: positions 2, 3, 1, 2
}

// A later attempt weights the next target least. Starting on y (position 1) the
// first attempt drops y and still fails (a second code 2 ends it); the second
// attempt drops z and finds the GaAsSb of 1.0 eV.
TEST_F(Solve, LaterAttemptDropsTheNextTarget) {
  const std::int8_t fList[4] = {1, 2, 3, 4};
  const double fVal[6] = {0, 1, 1, 0, 1.0, 0};
  par_set p;
  p.set(0, 1, 1, 0);
  std::int8_t si = 2;
  bool restricted = false;
  ASSERT_TRUE(p.solve(fList, fVal, all0, si, restricted));
  EXPECT_TRUE(restricted);
  EXPECT_EQ(si, 3);
  EXPECT_NEAR(p.wxyz.x[1], 1, comp_tol);
  EXPECT_NEAR(p.wxyz.x[2], 1, comp_tol);
  EXPECT_NEAR(p.Eg, 1.0, Eg_tol);
  EXPECT_GT(p.wxyz.x[3], 0.1);
}

// Damaged targets (a state file can carry them) never index outside an array:
// such a row is no target, and a drop with nothing valid to drop ends the attempt.
TEST_F(Solve, DamagedRowsModesAndIndexStayInBounds) {
  struct Case {
    std::int8_t fList[4];
    std::int8_t fMode[6];
    std::int8_t si;
  };
  const Case cases[] = {
      {{9, -1, 127, -128}, {0, 0, 0, 0, 0, 0}, 9},
      {{6, 7, 2, 3}, {0, 0, 0, 0, 0, 0}, 6},
      {{0, 1, 2, 100}, {0, 0, 0, 0, 0, 0}, 100},
      {{0, 1, 4, 5}, {3, -7, 2, 9, 5, 127}, -128},
      {{0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, 0},
      {{4, 4, 5, 5}, {1, 1, 1, 1, 2, 2}, 5},
      {{1, 2, 3, 40}, {0, 0, 0, 0, 0, 0}, 40},
  };
  const double fVal[6] = {0.1, 0.9, 0.8, 0.1, 1.5, 0.57};
  for (const Case& c : cases) {
    fpar_set p;
    p.set(0.2, 0.8, 0.8, 0.2);
    std::int8_t si = c.si;
    bool restricted = false;
    const bool ok = p.solve(c.fList, fVal, c.fMode, si, restricted);
    bool in_list = false;
    for (std::int8_t e : c.fList) in_list = in_list || e == si;
    EXPECT_TRUE(in_list) << "returned index is an entry of fList";
    if (ok) {
      EXPECT_EQ(p.Eg, data_store().get_Eg(p.wxyz));
    }
  }
  // With no valid target left only the two ties remain: the composition stays.
  {
    const std::int8_t fList[4] = {9, -1, 127, -128};
    par_set p;
    p.set(0.2, 0.8, 0.8, 0.2);
    std::int8_t si = 9;
    bool restricted = true;
    EXPECT_TRUE(p.solve(fList, fVal, all0, si, restricted));
    EXPECT_FALSE(restricted);
    EXPECT_EQ(si, 9);
    EXPECT_NEAR(p.wxyz.x[0], 0.2, 1e-12);
    EXPECT_NEAR(p.wxyz.x[3], 0.2, 1e-12);
  }
}

TEST_F(Solve, ElementFractionTargets) {
  // xAl 0.1, xGa 0.3, yAs 0.6, ySb 0.2: w = 0.25, x = 0.4, y = 0.8, z = 0.25.
  const std::int8_t fList[4] = {0, 1, 2, 3};
  const std::int8_t fMode[6] = {1, 1, 1, 1, 0, 0};
  const double fVal[6] = {0.1, 0.3, 0.6, 0.2, 0, 0};
  par_set p;
  p.set(0, 1, 1, 0);
  std::int8_t si = -1;
  bool restricted = true;
  ASSERT_TRUE(p.solve(fList, fVal, fMode, si, restricted));
  EXPECT_FALSE(restricted);
  EXPECT_NEAR(p.wxyz.x[0], 0.25, 1e-8);
  EXPECT_NEAR(p.wxyz.x[1], 0.4, 1e-8);
  EXPECT_NEAR(p.wxyz.x[2], 0.8, 1e-8);
  EXPECT_NEAR(p.wxyz.x[3], 0.25, 1e-8);
}
