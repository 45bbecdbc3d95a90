// Residuals, finite differences, step scale and the Gauss-Newton iteration.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "model/comp.h"
#include "model/data.h"
#include "solver/Solver.h"
#include "solver/par_set.h"
#include "substrate_guard.h"

using Solver::matrix;

namespace {

constexpr std::int8_t modes0[6] = {0, 0, 0, 0, 0, 0};

// Comparing bytes is stricter than ==: 0.0 and -0.0 count as different, while two NaNs with the
// same bits count as equal.
bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A parameter vector whose gap and lattice entries agree with the model.
void consistent(double* p, double w, double x, double y, double z) {
  comp c;
  c.set(w, x, y, z);
  p[0] = w, p[1] = x, p[2] = y, p[3] = z;
  // Gap and lattice constant come from the same model calls the consistency residuals compare
  // with, so both residuals are exactly 0 for this vector.
  p[4] = data_store().get_Eg(c);
  p[5] = data_store().get_a(c);
}

// ---- the iteration transcribed step by step, with the plain recursive algebra ----

double ref_det(const matrix& M, int n) {
  // n is the last index, not the size: n = 0 is a 1x1 matrix and n = -1 an empty one.
  if (n < 0) return 0.0;
  if (n == 0) return M[0][0];
  double sum = 0.0;
  for (int i = 0; i <= n; ++i) {
    const double sign = (i % 2 == 0) ? 1.0 : -1.0;
    // Expansion along row 0 with alternating signs; for n = 1 this is M[0][0] * M[1][1] - M[0][1]
    // * M[1][0].
    sum += M[0][i] * sign * ref_det(Solver::minor_NN(M, 0, i, n), n - 1);
  }
  return sum;
}

bool ref_damped_inverse(const matrix& M, double lambda, int n, matrix& inv) {
  if (n < 0) return false;
  matrix B{};
  // Only the diagonal is damped: with lambda 0.1 a diagonal 4 becomes 4.4, and off-diagonal
  // entries gain 0. Writing it as M * (1 + lambda) could round differently and break the
  // comparison by bits.
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= n; ++j) B[i][j] = (i == j ? M[i][j] : 0.0) * lambda + M[i][j];
  const double det = ref_det(B, n);
  const double d = std::fabs(det);
  const double e = 1.0 / n;
  // Taking the n-th root twice makes the limit on the determinant depend on the size: d counts as
  // singular below 0.1^(n*n), which is 1e-4 for n = 2 and 1e-25 for n = 5. For n = 0 the exponent
  // is infinite, so a determinant below 1 is singular.
  if (std::pow(std::pow(d, e), e) < 0.1) return false;
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= n; ++j) {
      const double sign = ((i + j) % 2 == 0) ? 1.0 : -1.0;
      // Cofactor over determinant. The minor takes j before i because the inverse uses the
      // transposed cofactor matrix.
      inv[i][j] = sign * ref_det(Solver::minor_NN(B, j, i, n), n - 1) / det;
    }
  return true;
}

// Works in place on p, pInc, fomWeight and ind; nF and nP are last indices. Returns 0 when
// converged, 2 at the iteration limit, 4 when the normal matrix is empty or singular, and 6 when
// the step keeps being cut at a bound. Code 4 comes before p is changed in that iteration, code 6
// after.
std::int8_t ref_GN(const std::int8_t* fMode, const double* fVal, const std::int8_t* fomList, int nF,
                   double* fomWeight, double* p, double* pInc, const std::int8_t* pList, int nP,
                   std::int8_t& ind) {
  double lambda = 0.1;
  // l counts finished iterations. u counts consecutive shortened steps from -1, so the test u > 2
  // first holds at the fourth one in a row.
  int l = 0, u = -1;
  double fomv[8], fomv2[8];
  Solver::eval_FOMV(p, fomList, fVal, nF, fMode, fomWeight, fomv);
  for (;;) {
    if (l == 100) return 2;
    // Increments must be raised to their minimum before they serve as spacing for the differences
    // below.
    Solver::check_incs1(p, pInc, pList, nP);
    matrix J{};
    for (int i = 0; i <= nF; ++i)
      for (int j = 0; j <= nP; ++j) {
        const int id = fomList[i], k = pList[j];
        // fVal has six entries, one per row. The consistency residuals 6 and 7 have no target, so
        // they get 0 instead of a read past the end.
        const double t = id <= 5 ? fVal[id] : 0.0;
        // Rows of J follow fomList and columns follow pList, so a column number is a position in
        // pList, not a parameter number.
        J[i][j] = Solver::find_jMat_ij(p, k, pInc[k], id, t, fMode, fomWeight[i]);
      }
    matrix A{};
    for (int i = 0; i <= nP; ++i)
      for (int j = 0; j <= nP; ++j) {
        double s = 0;
        // Normal matrix, J transposed times J. The order of summation matters here and in the sums
        // below, since another order may change the last bits.
        for (int k = 0; k <= nF; ++k) s += J[k][i] * J[k][j];
        A[i][j] = s;
      }
    int K[6], n = -1;
    for (int i = 0; i <= nP; ++i) {
      double s = 0;
      for (int j = 0; j <= nP; ++j) s += A[i][j] * A[i][j];
      // A parameter that hardly acts on the residuals has a row near zero and would make the
      // matrix singular, so it is left out and K keeps the positions of the others. A NaN norm
      // fails this test too. If no row passes, n stays -1 and the inverse below reports failure.
      if (std::sqrt(s) > 0.1) K[++n] = i;
    }
    matrix B{}, Bi{};
    for (int i = 0; i <= n; ++i)
      for (int j = 0; j <= n; ++j) B[i][j] = A[K[i]][K[j]];
    if (!ref_damped_inverse(B, lambda, n, Bi)) return 4;
    double C[6][8];
    for (int i = 0; i <= n; ++i)
      for (int j = 0; j <= nF; ++j) {
        double s = 0;
        // C is the damped inverse times J transposed, over the kept parameters only; K[k] leads
        // from the compact index back to the column of J.
        for (int k = 0; k <= n; ++k) s += Bi[i][k] * J[j][K[k]];
        C[i][j] = s;
      }
    double s[6] = {};
    std::int8_t list[6];
    for (int i = 0; i <= n; ++i) {
      double v = 0;
      for (int j = 0; j <= nF; ++j) v += C[i][j] * fomv[j];
      // From here on the step is indexed by parameter number, and list holds those numbers in
      // compact order. Parameters left out keep a step of 0.
      s[pList[K[i]]] = v;
      list[i] = pList[K[i]];
    }
    // One factor scales the whole step, so its direction is kept when a composition would leave
    // 0..1.
    const double sc = Solver::check_params_ind4(p, s, list, n, ind);
    double p2[6], delta[6] = {};
    for (int q = 0; q < 6; ++q) p2[q] = p[q];
    for (int i = 0; i <= n; ++i) {
      delta[list[i]] = sc * s[list[i]];
      // The step is subtracted, so a positive s lowers the parameter. Entries not in list are
      // plain copies of p.
      p2[list[i]] = p[list[i]] - delta[list[i]];
    }
    const double F2 = Solver::eval_FOMV(p2, fomList, fVal, nF, fMode, fomWeight, fomv2);
    // The new point is taken whether or not the sum of squares fell, and its residuals serve the
    // next iteration without another evaluation.
    for (int q = 0; q < 6; ++q) p[q] = p2[q];
    for (int i = 0; i <= nF; ++i) fomv[i] = fomv2[i];
    if (sc < 1) {
      u = u + 1;
      if (u > 2) return 6;
    } else {
      // One full step clears the count, so only an unbroken run of shortened steps ends with code
      // 6.
      u = -1;
    }
    // The next spacing is a hundredth of the last move. This covers all six entries, so a
    // parameter that did not move gets exactly 1e-12.
    for (int q = 0; q < 6; ++q) pInc[q] = std::fabs(delta[q]) / 100 + 1e-12;
    // Converged when the root mean square of the nF + 1 weighted residuals is below 1.
    if (std::sqrt(F2 / (nF + 1)) < 1) return 0;
    // Weights drift towards 1 as iterations pass. At l = 0, e is 1 and nothing changes; at l = 50,
    // e is about 0.779 and a weight of 20 becomes about 15.8.
    const double e = std::exp(-std::pow(l / 100.0, 2));
    for (int i = 0; i <= nF; ++i) fomWeight[i] = fomWeight[i] * e + (1 - e);
    // Damping fades tenfold per iteration, so later steps approach plain Gauss-Newton.
    lambda = lambda / 10;
    l = l + 1;
  }
}

// Builds the driver's first run for targets fList (solve_index sel) from composition c.
struct gn_run {
  std::int8_t fomList[8];
  double fomWeight[8];
  int nF = -1;
  std::int8_t pList[6] = {0, 1, 2, 3, 4, 5};
  int nP = 5;
  double pVal[6];
  double pInc[6] = {1e-6, 1e-6, 1e-6, 1e-6, 1e-6, 1e-6};

  gn_run(const std::int8_t* fList, int sel, double w, double x, double y, double z) {
    const bool on[6] = {true, true, true, true, true, true};
    par_set::get_fomList(fList, on, fomList, nF);
    // Needs the list and nF filled by the call before. The target in row sel gets weight 2, other
    // targets 20 and the consistency rows 1; a sel of -1 favours no row.
    par_set::get_fomWeight(fomWeight, fomList, nF, sel);
    consistent(pVal, w, x, y, z);
  }
};

}  // namespace

// ---------------------------------------------------------------------------

TEST(Residuals, ScalesModesAndTargets) {
  double p[6] = {0.3, 0.5, 0.4, 0.25, 1.4, 0.58};
  const std::int8_t m1[6] = {1, 1, 1, 1, 1, 1};
  EXPECT_EQ(Solver::comp_FOM(0, p, 0.15, m1), 0);  // xAl = 0.5 * 0.3
  // Mode 0 compares w itself instead of the product: (0.3 - 0.15) / 5e-10 = 3e8.
  EXPECT_NEAR(Solver::comp_FOM(0, p, 0.15, modes0), 3e8, 1e-6);
  EXPECT_NEAR(Solver::comp_FOM(3, p, 0.1, m1), 0, 1e-6);  // ySb = 0.4 * 0.25
  // In mode 1 the gap target is a wavelength in nm, and 1239.842 nm corresponds to 1 eV.
  EXPECT_NEAR(Solver::Eg_FOM(p, 1239.842, m1), (1.4 - 1.0) / 1.424e-9, 1e-6);
  EXPECT_NEAR(Solver::Eg_FOM(p, 1.4, modes0), 0, 1e-6);
  EXPECT_NEAR(Solver::a_FOM(p, 0.5, modes0), (0.58 - 0.5) / 5.6653e-11, 1e-3);
  // Mismatch 0 compares with the substrate's own lattice constant.
  EXPECT_EQ(Solver::a_FOM(p, 0, m1), (0.58 - a_sub()) / 5.6653e-11);

  // A damaged mode makes the row no target, the gap row included.
  const std::int8_t bad[6] = {7, -1, 2, 9, 3, -128};
  for (int id = 0; id < 4; ++id) EXPECT_EQ(Solver::comp_FOM(id, p, 0.9, bad), 0) << id;
  EXPECT_EQ(Solver::Eg_FOM(p, 0.9, bad), 0);
  EXPECT_EQ(Solver::a_FOM(p, 0.9, bad), 0);
  EXPECT_EQ(Solver::comp_diff(0, p, p, 0.9, bad), 0);

  double q[6];
  consistent(q, 0.2, 0.6, 0.7, 0.1);
  EXPECT_EQ(Solver::Eg_FOM1(q, q[4]), 0);
  EXPECT_EQ(Solver::a_FOM1(q, q[5]), 0);
  EXPECT_EQ(Solver::Eg_diff1(q, q), 0);
}

TEST(Residuals, ResidualVectorIsWeightedAndSquared) {
  double p[6];
  consistent(p, 0, 1, 1, 0);
  // Only x moves; gap and lattice entries stay those of x = 1. Residuals 6 and 7 therefore stop
  // being 0 and have to appear in the expected sum.
  p[1] = 1 - 1e-9;
  const std::int8_t fomList[4] = {1, 2, 6, 7};
  const double fVal[6] = {0, 1, 1, 0, 0, 0};
  const double w[4] = {20, 2, 1, 1};
  double fomv[4];
  const double F = Solver::eval_FOMV(p, fomList, fVal, 3, modes0, w, fomv);
  // The offset is -2 scaled units, times weight 20 gives -40, which adds 1600 to F.
  EXPECT_NEAR(fomv[0], 20 * (-1e-9 / 5e-10), 1e-4);
  EXPECT_EQ(fomv[1], 0);
  EXPECT_NEAR(F, fomv[0] * fomv[0] + fomv[2] * fomv[2] + fomv[3] * fomv[3], 1e-9);
}

TEST(FiniteDifferences, StepsIncrementsAndSpacing) {
  // Composition parameters stop at 0 and 1, here 1.04 at 1, while the gap parameter 4 moves
  // freely.
  EXPECT_EQ(Solver::inc_param(0.99, 0.05, 2), 1);
  EXPECT_EQ(Solver::inc_param(0, -1e-6, 0), 0);
  EXPECT_DOUBLE_EQ(Solver::inc_param(1.4, 0.5, 4), 1.9);

  struct Case {
    double p, inc, want;
  };
  // The minimum is 1e-8 of the parameter's magnitude, so 0.5 and -0.5 both give 5e-9. At 0 an
  // absolute floor of 1e-16 applies, and a larger increment such as 1e-6 is kept.
  const Case cases[] = {{0.5, 1e-12, 5e-9}, {0, 0, 1e-16}, {0.5, 1e-6, 1e-6}, {-0.5, 1e-12, 5e-9}};
  for (const Case& c : cases) {
    double p[6] = {c.p, 0.5, 0.5, 0.5, 1, 1};
    double inc[6] = {c.inc, 3e-20, 3e-20, 3e-20, 3e-20, 3e-20};
    const std::int8_t list[1] = {0};
    Solver::check_incs1(p, inc, list, 0);
    EXPECT_DOUBLE_EQ(inc[0], c.want) << c.p;
    EXPECT_EQ(inc[1], 3e-20);  // not in pList: never changed
  }

  // Composition row 0 in mode 0 has derivative 1/5e-10 by w, one-sided at the bound.
  const double fVal0 = 0.5;
  for (double w : {0.0, 0.4, 1.0}) {
    double p[6] = {w, 0.5, 0.5, 0.5, 1, 0.58};
    // The same slope at 0, 0.4 and 1 shows that the difference is divided by the distance really
    // covered, not by the nominal spacing cut off at a bound.
    EXPECT_NEAR(Solver::find_jMat_ij(p, 0, 1e-3, 0, fVal0, modes0, 2.0), 2.0 / 5e-10, 1e3) << w;
  }
  // Gap row in mode 0 against the lattice parameter: no dependence.
  double p[6] = {0.5, 0.5, 0.5, 0.5, 1, 0.58};
  EXPECT_EQ(Solver::find_jMat_ij(p, 5, 1e-6, 4, 1.0, modes0, 20), 0);
}

TEST(StepScale, ShortensAtTheCompositionBounds) {
  struct Case {
    double p0, s0, p1, s1;
    double want;
    std::int8_t ind;
  };
  const Case cases[] = {
      {0.5, 0.1, 0.5, -0.1, 1.0, -1},   // both stay inside: full step, ind untouched
      {0.2, 0.4, 0.5, 0.0, 0.5, 0},     // w would go to -0.2: half the step lands on 0
      {0.9, -0.2, 0.5, 0.0, 0.5, 0},    // w would go to 1.1: half lands on 1
      {0.2, 0.4, 0.1, 0.4, 0.25, 1},    // x needs the smaller fraction
      {0.2, 0.4, 0.2, 0.4, 0.5, 0},     // equal fractions: the first keeps ind
      {0.0, 0.1, 0.5, 0.0, 0.0, 0},     // on the bound and pushed out: nothing moves
  };
  for (const Case& c : cases) {
    const double p[6] = {c.p0, c.p1, 0.5, 0.5, 1, 1};
    const double s[6] = {c.s0, c.s1, 0, 0, 50, -50};  // gap and lattice never limit
    const std::int8_t list[4] = {0, 1, 4, 5};
    // Starting from -1 shows whether a bound limited the step, since a full step leaves ind alone.
    std::int8_t ind = -1;
    EXPECT_DOUBLE_EQ(Solver::check_params_ind4(p, s, list, 3, ind), c.want) << c.p0 << " " << c.s0;
    EXPECT_EQ(ind, c.ind);
  }
}

// The substrate is state shared between tests, and the mismatch residual reads it through a_sub(),
// so tests that change it go through this fixture.
class Iteration : public SubstrateTest {};

TEST_F(Iteration, StartingOnTheSolutionConvergesInOneStep) {
  const std::int8_t fList[4] = {0, 1, 2, 3};
  const double fVal[6] = {0.2, 0.6, 0.7, 0.1, 0, 0};
  gn_run r(fList, 0, 0.2, 0.6, 0.7, 0.1);
  double before[6];
  std::memcpy(before, r.pVal, sizeof before);
  std::int8_t ind = -1;
  EXPECT_EQ(Solver::find_solution_GN(modes0, fVal, r.fomList, r.nF, r.fomWeight, r.pVal, r.pInc, r.pList,
                                     r.nP, ind),
            0);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(r.pVal[i], before[i], 1e-12) << i;
  EXPECT_EQ(ind, -1);
  // Returned in the first iteration: weights as they were.
  EXPECT_EQ(r.fomWeight[0], 2);
  EXPECT_EQ(r.fomWeight[1], 20);
  EXPECT_EQ(r.fomWeight[4], 1);
}

TEST_F(Iteration, InfiniteTargetsReturnSingularWithoutAStep) {
  use_InP_substrate();
  struct Case {
    int row;
    double value;
  };
  // Both targets are infinite once converted: a wavelength of 0 divides by zero, and a mismatch of
  // 100 % would need an endless lattice constant, as f = 100 * (1 - a_sub / a).
  for (const Case c : {Case{4, 0.0}, Case{5, 100.0}}) {
    const std::int8_t fList[4] = {0, 2, 3, static_cast<std::int8_t>(c.row)};
    std::int8_t fMode[6] = {0, 0, 0, 0, 0, 0};
    fMode[c.row] = 1;
    double fVal[6] = {0, 0, 1, 0, 0, 0};
    fVal[c.row] = c.value;
    gn_run r(fList, -1, 0.1, 0.5, 0.9, 0.1);
    double before[6];
    std::memcpy(before, r.pVal, sizeof before);
    std::int8_t ind = -1;
    EXPECT_EQ(Solver::find_solution_GN(fMode, fVal, r.fomList, r.nF, r.fomWeight, r.pVal, r.pInc, r.pList,
                                       r.nP, ind),
              4)
        << c.row;
    // Compared as bytes, so even a step of rounding size would show.
    EXPECT_EQ(std::memcmp(before, r.pVal, sizeof before), 0);
  }
}

TEST_F(Iteration, FrozenAndIdleParametersKeepTheirEntries) {
  // y frozen by the caller: its entry stays, its increment becomes 1e-12.
  {
    const std::int8_t fList[4] = {0, 1, 3, 4};
    comp target;
    target.set(0.2, 0.55, 0.6, 0.15);
    // The gap target belongs to a composition with y = 0.6, the value y is frozen at, so the
    // remaining parameters can meet all targets.
    const double fVal[6] = {0.2, 0.55, 0, 0.15, data_store().get_Eg(target), 0};
    gn_run r(fList, -1, 0.1, 0.5, 0.6, 0.1);
    const std::int8_t pList[5] = {0, 1, 3, 4, 5};
    std::int8_t ind = -1;
    const std::int8_t res =
        Solver::find_solution_GN(modes0, fVal, r.fomList, r.nF, r.fomWeight, r.pVal, r.pInc, pList, 4, ind);
    EXPECT_EQ(res, 0);
    EXPECT_EQ(r.pVal[2], 0.6);
    EXPECT_EQ(r.pInc[2], 1e-12);
  }
  // x = 0 (all indium) and w no target: w acts on nothing and keeps its value.
  {
    const std::int8_t fList[4] = {1, 2, 3, 4};
    const double fVal[6] = {0, 0, 1, 0, 0.4, 0};
    gn_run r(fList, -1, 0.37, 0, 1, 0);
    std::int8_t ind = -1;
    // The result code is ignored on purpose: only the untouched w matters here, whether or not the
    // targets can be met.
    Solver::find_solution_GN(modes0, fVal, r.fomList, r.nF, r.fomWeight, r.pVal, r.pInc, r.pList, r.nP, ind);
    EXPECT_EQ(r.pVal[0], 0.37);
  }
}

TEST_F(Iteration, VariablePushedOutOfRangeReturnsSix) {
  // Al(w)Ga(1-w)As cannot reach 1.0 eV: w runs into 0.
  const std::int8_t fList[4] = {1, 2, 3, 4};
  const double fVal[6] = {0, 1, 1, 0, 1.0, 0};
  gn_run r(fList, 4, 0.3, 1, 1, 0);
  // These overwrite the composition after construction, so the gap and lattice entries still
  // belong to x = 1, y = 1, z = 0.
  r.pVal[1] = 0.999;  // the driver's start clamp
  r.pVal[2] = 0.999;
  r.pVal[3] = 0.001;
  std::int8_t ind = -1;
  EXPECT_EQ(Solver::find_solution_GN(modes0, fVal, r.fomList, r.nF, r.fomWeight, r.pVal, r.pInc, r.pList,
                                     r.nP, ind),
            6);
  EXPECT_EQ(ind, 0);
  // Exactly 0: the shortened step lands on the bound, and further pushes outward have scale 0
  // until the count of cut steps ends the run.
  EXPECT_EQ(r.pVal[0], 0);
}

TEST_F(Iteration, DamagedListsGiveSingularWithoutAStep) {
  const double fVal[6] = {0, 1, 1, 0, 1, 0};
  double p[6];
  consistent(p, 0, 1, 1, 0);
  double inc[6] = {1e-6, 1e-6, 1e-6, 1e-6, 1e-6, 1e-6};
  double w[8] = {20, 20, 20, 20, 1, 1, 1, 1};
  // Valid residual numbers are 0 to 7 and valid parameter numbers 0 to 5, so 9 and 6 are each one
  // bad entry in an otherwise good list.
  const std::int8_t good_f[6] = {0, 1, 2, 3, 6, 7}, bad_f[6] = {0, 1, 2, 9, 6, 7};
  const std::int8_t good_p[6] = {0, 1, 2, 3, 4, 5}, bad_p[6] = {0, 1, 2, 3, 4, 6};
  std::int8_t ind = -1;
  EXPECT_EQ(Solver::find_solution_GN(modes0, fVal, bad_f, 5, w, p, inc, good_p, 5, ind), 4);
  EXPECT_EQ(Solver::find_solution_GN(modes0, fVal, good_f, 5, w, p, inc, bad_p, 5, ind), 4);
  // Counts are last indices, so 8 claims nine residuals while the list holds six. The count has to
  // be rejected before any entry is read.
  EXPECT_EQ(Solver::find_solution_GN(modes0, fVal, good_f, 8, w, p, inc, good_p, 5, ind), 4);
  EXPECT_EQ(Solver::find_solution_GN(modes0, fVal, good_f, 5, w, p, inc, good_p, 6, ind), 4);
  EXPECT_EQ(Solver::find_solution_GN(modes0, fVal, good_f, 5, w, p, inc, good_p, -1, ind), 4);  // nothing free
}

// The optimised iteration must take exactly the steps of the algorithm as written:
// the same result code, iterate, increments, weights and out-index, bit for bit.
TEST_F(Iteration, OptimisedRunEqualsTheAlgorithmAsWrittenBitForBit) {
  use_InP_substrate();
  struct Case {
    const char* name;
    std::int8_t fList[4];
    std::int8_t fMode[6];
    double fVal[6];
    int sel;
    double start[4];
    unsigned frozen = 0;  // bit k: parameter k is not in pList
  };
  const Case cases[] = {
      {"GaInAs matched", {0, 2, 3, 5}, {0, 0, 0, 0, 0, 1}, {0, 0, 1, 0, 0, 0}, 5, {0.001, 0.999, 0.999, 0.001}},
      {"GaInAsP 1300nm", {0, 3, 4, 5}, {0, 0, 0, 0, 1, 1}, {0, 0, 0, 0, 1300, 0}, -1, {0.1, 0.5, 0.5, 0.1}},
      {"fractions", {0, 1, 2, 3}, {1, 1, 1, 1, 0, 0}, {0.1, 0.3, 0.6, 0.2, 0, 0}, 2, {0.5, 0.5, 0.5, 0.5}},
      {"AlGaAs 1eV (code 6)", {1, 2, 3, 4}, {0, 0, 0, 0, 0, 0}, {0, 1, 1, 0, 1.0, 0}, 4, {0.3, 0.999, 0.999, 0.001}},
      {"lattice nm", {0, 3, 4, 5}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 1.0, 0.58}, 4, {0.2, 0.5, 0.5, 0.2}},
      {"y frozen", {0, 1, 3, 4}, {0, 0, 0, 0, 0, 0}, {0, 0.8, 0, 0, 1.6, 0}, 0, {0.1, 0.5, 0.6, 0.1}, 4},
      {"y frozen, met", {0, 1, 3, 4}, {0, 0, 0, 0, 0, 0}, {0.2, 0.55, 0, 0.15, 1.8, 0}, 1, {0.1, 0.5, 0.6, 0.1}, 4},
      {"w, y frozen (code 2)", {1, 2, 3, 4}, {0, 0, 0, 0, 0, 0}, {0, 1, 1, 0, 1.0, 0}, 4, {0, 0.999, 1, 0.001}, 5},
      {"wavelength 0", {0, 2, 3, 4}, {0, 0, 0, 0, 1, 0}, {0, 0, 1, 0, 0, 0}, -1, {0.1, 0.5, 0.9, 0.1}},
      {"conflict, dropped", {1, 2, 3, 5}, {0, 0, 0, 0, 0, 0}, {0, 0.2, 1, 0, 0, 0.57}, 1, {0.4, 0.4, 0.9, 0.1}},
  };
  bool seen[8] = {};
  for (const Case& c : cases) {
    gn_run a(c.fList, c.sel, c.start[0], c.start[1], c.start[2], c.start[3]);
    // Copied before either run, because both change weights, iterate and increments in place and
    // must start from the same bits.
    gn_run b = a;
    std::int8_t pl[6];
    int nP = -1;
    // The mask turns into a dense list: 4 (binary 100) leaves out y and gives 0, 1, 3, 4, 5 with
    // nP = 4; 5 leaves out w and y and gives nP = 3.
    for (int k = 0; k < 6; ++k)
      if (!(c.frozen >> k & 1)) pl[++nP] = static_cast<std::int8_t>(k);
    std::int8_t ia = -1, ib = -1;
    const std::int8_t ra =
        Solver::find_solution_GN(c.fMode, c.fVal, a.fomList, a.nF, a.fomWeight, a.pVal, a.pInc, pl, nP, ia);
    const std::int8_t rb = ref_GN(c.fMode, c.fVal, b.fomList, b.nF, b.fomWeight, b.pVal, b.pInc, pl, nP, ib);
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ra, rb);
    EXPECT_EQ(ia, ib);
    for (int i = 0; i < 6; ++i) {
      EXPECT_TRUE(same_bits(a.pVal[i], b.pVal[i])) << "pVal " << i;
      EXPECT_TRUE(same_bits(a.pInc[i], b.pInc[i])) << "pInc " << i;
    }
    // Only the first nF + 1 weights are in use, so the loop stops there.
    for (int i = 0; i <= a.nF; ++i) EXPECT_TRUE(same_bits(a.fomWeight[i], b.fomWeight[i])) << "w " << i;
    if (ra >= 0 && ra < 8) seen[ra] = true;
  }
  // The table reaches every result code.
  EXPECT_TRUE(seen[0] && seen[2] && seen[4] && seen[6]);
}
