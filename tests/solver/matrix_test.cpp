// The solver's matrix algebra: worked examples, the guarded edge sizes,
// and bit-for-bit agreement of the memoised expansion with the plain recursion.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "solver/Solver.h"

using Solver::matrix;

namespace {

// Entries the lists leave out stay zero, because the matrix is value-initialised. There is no
// bounds check, so the rows given must fit the matrix.
matrix make(std::initializer_list<std::initializer_list<double>> rows) {
  matrix m{};
  int i = 0;
  for (auto r : rows) {
    int j = 0;
    for (double v : r) m[i][j++] = v;
    ++i;
  }
  return m;
}

// The plain recursive expansion along row 0, as the algorithm is written.
double naive_det(const matrix& M, int n) {
  // n is the last index, not the size, so -1 means empty and 0 means one entry.
  if (n < 0) return 0.0;
  if (n == 0) return M[0][0];
  double sum = 0.0;
  for (int i = 0; i <= n; ++i) {
    const double sign = (i % 2 == 0) ? 1.0 : -1.0;
    // Terms are added in column order. Floating-point addition is not associative, so another
    // order could change the last bits and break the bit comparison.
    sum += M[0][i] * sign * naive_det(Solver::minor_NN(M, 0, i, n), n - 1);
  }
  return sum;
}

// Valid for n >= 1 only: at n = 0 the minor's determinant is taken at -1, which gives 0 rather
// than the cofactor 1.
matrix naive_inverse(const matrix& M, int n) {
  matrix r{};
  const double det = naive_det(M, n);
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= n; ++j) {
      const double sign = ((i + j) % 2 == 0) ? 1.0 : -1.0;
      // adjugate(i, j) = cofactor(j, i)
      r[i][j] = sign * naive_det(Solver::minor_NN(M, j, i, n), n - 1) / det;
    }
  return r;
}

// Unlike ==, this tells -0.0 from 0.0 and accepts two NaNs with the same bits.
bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

TEST(Matrix, ExamplesOfTheAlgebra) {
  const matrix m = make({{4, 7}, {2, 6}});
  // 4*6 - 7*2 = 10, so the inverse below is {6, -7; -2, 4} / 10.
  EXPECT_EQ(Solver::determ_NN(m, 1), 10);
  const matrix inv = Solver::inverse_NN(m, 1);
  EXPECT_NEAR(inv[0][0], 0.6, 1e-15);
  EXPECT_NEAR(inv[0][1], -0.7, 1e-15);
  EXPECT_NEAR(inv[1][0], -0.2, 1e-15);
  EXPECT_NEAR(inv[1][1], 0.4, 1e-15);
  EXPECT_EQ(Solver::determ_NN(make({{-3.5}}), 0), -3.5);
  EXPECT_EQ(Solver::determ_NN(m, -1), 0);  // empty

  const matrix r = make({{1, 2, 3}, {4, 5, 6}});
  // The arguments are the last row and last column index: 1 and 2 describe a 2x3 input.
  const matrix t = Solver::transpose_MN(r, 1, 2);
  EXPECT_EQ(t[2][0], 3);
  EXPECT_EQ(t[0][1], 4);
  EXPECT_EQ(t[2][1], 6);
  EXPECT_EQ(t[0][2], 0);  // outside the 3x2 result

  const matrix sq = make({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
  // Striking row 1 and column 0 leaves rows 0 and 2, columns 1 and 2.
  const matrix mi = Solver::minor_NN(sq, 1, 0, 2);
  EXPECT_EQ(mi[0][0], 2);
  EXPECT_EQ(mi[0][1], 3);
  EXPECT_EQ(mi[1][0], 8);
  EXPECT_EQ(mi[1][1], 9);

  const matrix d = Solver::diagonal_NN(sq, 2);
  // sq has no zero entry, so a count of exactly 3 shows that everything off the diagonal was
  // cleared.
  int nonzero = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) nonzero += d[i][j] != 0;
  EXPECT_EQ(nonzero, 3);
  EXPECT_EQ(d[1][1], 5);

  const double v[2] = {3, 4};
  EXPECT_EQ(Solver::mag_sqr_N(v, 1), 25);

  const matrix adj = Solver::adjugate_NN(m, 1);
  EXPECT_EQ(adj[0][0], 6);
  EXPECT_EQ(adj[0][1], -7);
  EXPECT_EQ(adj[1][0], -2);
  EXPECT_EQ(adj[1][1], 4);
}

TEST(Matrix, DampedInverseSingularityTest) {
  struct Case {
    double d0, d1, lambda;
    bool ok;
    double inv0;
  };
  const Case cases[] = {
      {0.2, 0.4, 0.0, false, 0},       // |det| 0.08 < 0.1
      {1, 1, 0.0, true, 1.0},          // identity
      {1, 1, 0.1, true, 1.0 / 1.1},    // diagonal damped to 1.1 before the test
  };
  for (const Case& c : cases) {
    const matrix M = make({{c.d0, 0}, {0, c.d1}});
    // The -9 fill makes a write visible when the inverse is refused.
    matrix inv = make({{-9, -9}, {-9, -9}});
    EXPECT_EQ(Solver::find_damped_inverse_N(M, c.lambda, 1, inv), c.ok) << c.d0;
    if (c.ok) {
      EXPECT_NEAR(inv[0][0], c.inv0, 1e-15);
      EXPECT_EQ(inv[0][1], 0);
    } else {
      EXPECT_EQ(inv[0][0], -9);  // untouched
    }
  }
  matrix inv{};
  EXPECT_FALSE(Solver::find_damped_inverse_N(matrix{}, 0.1, -1, inv));  // empty
}

TEST(Matrix, OneByOneNeverDividesByZero) {
  // Cofactor of a 1x1 matrix is 1, so the inverse is the reciprocal.
  EXPECT_EQ(Solver::cofactor_NN(make({{4}}), 0)[0][0], 1);
  EXPECT_EQ(Solver::inverse_NN(make({{4}}), 0)[0][0], 0.25);
  struct Case {
    double v, lambda;
    bool ok;
  };
  // The 1x1 limit is stricter than the 2x2 one: 0.5 and -0.99 are refused, while magnitude 1
  // passes. The test applies to the damped value, so 0.95 passes as 0.95 * 1.1 = 1.045.
  const Case cases[] = {{0, 0, false}, {0.5, 0, false}, {-0.99, 0, false}, {1, 0, true},
                        {2, 0, true},  {-4, 0, true},   {0.95, 0.1, true}};
  for (const Case& c : cases) {
    matrix inv = make({{-9}});
    const bool ok = Solver::find_damped_inverse_N(make({{c.v}}), c.lambda, 0, inv);
    EXPECT_EQ(ok, c.ok) << c.v;
    if (ok) {
      EXPECT_DOUBLE_EQ(inv[0][0], 1 / (c.v * (1 + c.lambda)));
    } else {
      EXPECT_EQ(inv[0][0], -9);
    }
    EXPECT_TRUE(std::isfinite(inv[0][0]));
  }
}

TEST(Matrix, SizesOutsideTheArraysAreRefused) {
  matrix inv{};
  // max_dim is one past the largest usable last index, so it is the first size refused.
  EXPECT_TRUE(std::isnan(Solver::determ_NN(matrix{}, Solver::max_dim)));
  EXPECT_FALSE(Solver::find_damped_inverse_N(matrix{}, 0.1, Solver::max_dim, inv));
  EXPECT_EQ(Solver::inverse_NN(matrix{}, 99)[0][0], 0);
  EXPECT_EQ(Solver::transpose_MN(matrix{}, -5, 99)[0][0], 0);
}

// The memoised expansion must give the plain recursion's results bit for bit, so
// that the solver takes exactly the iterations the algorithm takes.
TEST(Matrix, MemoisedExpansionEqualsPlainRecursionBitForBit) {
  // The fixed seed repeats the same matrices on each run with a given standard library.
  std::mt19937_64 rng(12345);
  std::uniform_real_distribution<double> u(-1e3, 1e3);
  for (int n = 0; n < Solver::max_dim; ++n) {
    // The plain recursion's cost grows factorially with n, so sizes from n = 6 up get only 3
    // trials.
    for (int trial = 0; trial < (n < 6 ? 40 : 3); ++trial) {
      matrix M{};
      // The exponent runs from -3 to 3, mixing magnitudes so that rounding differences show. For i
      // = 2, j = 1 it is 7 % 7 - 3 = -3, a scale of 0.001.
      for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) M[i][j] = u(rng) * std::pow(10.0, (i * 3 + j) % 7 - 3);
      if (trial == 1) M[0][0] = -0.0;  // signed zeros travel the same way
      EXPECT_TRUE(same_bits(Solver::determ_NN(M, n), naive_det(M, n))) << "n=" << n;
      // naive_inverse has no 1x1 case; OneByOneNeverDividesByZero covers that size.
      if (n == 0) continue;
      const matrix fast = Solver::inverse_NN(M, n);
      const matrix slow = naive_inverse(M, n);
      for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j)
          ASSERT_TRUE(same_bits(fast[i][j], slow[i][j])) << "n=" << n << " (" << i << "," << j << ")";
    }
  }
}
