#include "solver/Solver.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

#include "model/comp.h"
#include "model/data.h"
#include "model/numfmt.h"
#include "solver/par_set.h"

namespace Solver {

namespace {

comp comp_of(const double* p) {
  comp c;
  c.set(p[0], p[1], p[2], p[3]);
  return c;
}

double fraction(const comp& c, int id) {
  switch (id) {
    case 0: return c.xAl();
    case 1: return c.xGa();
    case 2: return c.yAs();
    default: return c.ySb();
  }
}

// A row mode other than 0 and 1 (a damaged state file) makes the row no target.
bool known_mode(std::int8_t m) { return m == 0 || m == 1; }

}  // namespace

// ---- residuals ----

double comp_FOM(int id, const double* p, double t, const std::int8_t* fMode) {
  if (id < 0 || id > 3) return 0.0;
  switch (fMode[id]) {
    case 0: return (p[id] - t) / comp_scale;
    case 1: return (fraction(comp_of(p), id) - t) / comp_scale;
    default: return 0.0;
  }
}

double Eg_FOM(const double* p, double t, const std::int8_t* fMode) {
  if (!known_mode(fMode[4])) return 0.0;
  const double T = fMode[4] == 0 ? t : hc_eV_nm / t;
  return (p[4] - T) / Eg_scale;
}

double a_FOM(const double* p, double t, const std::int8_t* fMode) {
  switch (fMode[5]) {
    case 0: return (p[5] - t) / a_scale;
    case 1: return (p[5] - a_sub() / (1 - t / 100)) / a_scale;
    default: return 0.0;
  }
}

double Eg_FOM1(const double* p, double g) { return (g - data_store().get_Eg(comp_of(p))) / Eg_scale; }

double a_FOM1(const double* p, double g) { return (g - data_store().get_a(comp_of(p))) / a_scale; }

namespace {

double residual(int id, const double* p, const double* fVal, const std::int8_t* fMode) {
  switch (id) {
    case 0:
    case 1:
    case 2:
    case 3: return comp_FOM(id, p, fVal[id], fMode);
    case 4: return Eg_FOM(p, fVal[4], fMode);
    case 5: return a_FOM(p, fVal[5], fMode);
    case 6: return Eg_FOM1(p, p[4]);
    case 7: return a_FOM1(p, p[5]);
    default: return 0.0;
  }
}

}  // namespace

double mag_sqr_N(const double* v, int n) {
  double s = 0.0;
  for (int i = 0; i <= n; ++i) s += v[i] * v[i];
  return s;
}

double eval_FOMV(const double* p, const std::int8_t* fomList, const double* fVal, int nF,
                 const std::int8_t* fMode, const double* fomWeight, double* fomv) {
  for (int i = 0; i <= nF; ++i) fomv[i] = fomWeight[i] * residual(fomList[i], p, fVal, fMode);
  return mag_sqr_N(fomv, nF);
}

double comp_diff(int id, const double* p1, const double* p2, double t, const std::int8_t* fMode) {
  if (id < 0 || id > 3 || !known_mode(fMode[id])) return 0.0;
  return comp_FOM(id, p1, t, fMode) - comp_FOM(id, p2, t, fMode);
}

double Eg_diff(const double* p1, const double* p2, double t, const std::int8_t* fMode) {
  return Eg_FOM(p1, t, fMode) - Eg_FOM(p2, t, fMode);
}

double a_diff(const double* p1, const double* p2, double t, const std::int8_t* fMode) {
  return a_FOM(p1, t, fMode) - a_FOM(p2, t, fMode);
}

double Eg_diff1(const double* p1, const double* p2) { return Eg_FOM1(p1, p1[4]) - Eg_FOM1(p2, p2[4]); }

double a_diff1(const double* p1, const double* p2) { return a_FOM1(p1, p1[5]) - a_FOM1(p2, p2[5]); }

// ---- finite differences ----

double inc_param(double v, double d, int id) {
  double s = v + d;
  if (id >= 0 && id <= 3) {
    if (s < 0) s = 0;
    if (s > 1) s = 1;
  }
  return s;
}

double find_jMat_ij(const double* p, int j, double d, int id, double t, const std::int8_t* fMode,
                    double wt) {
  if (j < 0 || j >= n_par) return 0.0;
  double pp[n_par], pm[n_par];
  for (int k = 0; k < n_par; ++k) pp[k] = pm[k] = p[k];
  pp[j] = inc_param(p[j], d, j);
  pm[j] = inc_param(p[j], -d, j);
  double diff = 0.0;
  switch (id) {
    case 0:
    case 1:
    case 2:
    case 3: diff = comp_diff(id, pp, pm, t, fMode); break;
    case 4: diff = Eg_diff(pp, pm, t, fMode); break;
    case 5: diff = a_diff(pp, pm, t, fMode); break;
    case 6: diff = Eg_diff1(pp, pm); break;
    case 7: diff = a_diff1(pp, pm); break;
    default: break;
  }
  return wt * diff / (pp[j] - pm[j]);
}

void check_incs1(const double* p, double* pInc, const std::int8_t* pList, int nP) {
  for (int i = 0; i <= nP; ++i) {
    const int k = pList[i];
    if (k < 0 || k >= n_par) continue;
    if (std::fabs(p[k]) < 1e-8) {
      if (std::fabs(pInc[k]) < 1e-16) pInc[k] = 1e-16;
    } else if (std::fabs(pInc[k] / p[k]) < 1e-8) {
      pInc[k] = std::fabs(p[k]) * 1e-8;
    }
  }
}

// ---- matrix algebra ----
//
// The determinant is the recursive cofactor expansion along the first row. Its
// sub-determinants depend only on which columns remain (the rows are always the
// last ones), so each is computed once, keyed by its column mask, with the very
// products and the very order of sums of the recursion: the results are those of
// the plain expansion, bit for bit, at a small fraction of its cost.

namespace {

constexpr int max_masks = 1 << max_dim;

// Column counts of the masks, looked up: a popcount call per mask would cost more
// than the arithmetic on targets without a popcount instruction.
struct bit_counts {
  std::uint8_t n[max_masks];
  constexpr bit_counts() : n() {
    for (int m = 0; m < max_masks; ++m) n[m] = static_cast<std::uint8_t>(std::popcount(static_cast<unsigned>(m)));
  }
};
constexpr bit_counts columns_of;

// d[mask] for every column mask (columns 0..size-1) with between c_from and len
// columns: the determinant of those columns and the last popcount(mask) rows of
// rows(0..len-1), expanded along its first row.
void fill_dets(const matrix& M, int size, const int* rows, int len, int c_from, double* d) {
  const unsigned end = 1u << size;
  for (unsigned mask = 1; mask < end; ++mask) {
    const int c = columns_of.n[mask];
    if (c < c_from || c > len) continue;
    const int row = rows[len - c];
    if (c == 1) {
      d[mask] = M[row][std::countr_zero(mask)];
      continue;
    }
    double sum = 0.0;
    int pos = 0;
    for (unsigned rest = mask; rest != 0; rest &= rest - 1, ++pos) {
      const unsigned bit = rest & (~rest + 1);
      double term = M[row][std::countr_zero(bit)] * d[mask ^ bit];
      // (-1)^pos: a sign flip is exact, so this equals M * (-1)^pos * det.
      if (pos & 1) term = -term;
      sum += term;
    }
    d[mask] = sum;
  }
}

bool size_ok(int n) { return n >= -1 && n < max_dim; }

// The same expansion for the sizes the iteration meets (up to 6x6), laid out once
// per size as a straight list of products to sum, so that a solve spends its time
// on the arithmetic rather than on walking masks. Table 0 holds the sub-determinants
// of the whole matrix, table 1 + i those of the minors without row i; a minor's
// sub-determinant that uses only rows below i is the whole matrix's and is shared.
constexpr int prog_max_n = 5;
constexpr int prog_masks = 1 << (prog_max_n + 1);
constexpr int prog_tables = prog_max_n + 2;

struct det_program {
  struct base_op {
    std::uint16_t dst;
    std::uint8_t m;  // index into the signed matrix entries
  };
  struct sum_op {
    std::uint16_t dst, first;
    std::uint8_t count;
  };
  struct term {
    std::uint16_t src;
    std::uint8_t m;  // sign * 64 + row * 8 + col
  };
  base_op base[2 * (prog_max_n + 1)] = {};
  sum_op ops[prog_tables * prog_masks] = {};
  term terms[prog_tables * prog_masks * (prog_max_n + 1)] = {};
  int n_base = 0, n_ops = 0, n_terms = 0;
  // ops sorted by column count c, ops[group[c]] .. ops[group[c + 1] - 1]: every op of a
  // group sums c products and depends only on groups before it.
  int group[prog_max_n + 3] = {};
  std::uint16_t det_slot = 0;
  std::uint16_t cof_slot[prog_max_n + 1][prog_max_n + 1] = {};
  bool cof_neg[prog_max_n + 1][prog_max_n + 1] = {};
};

constexpr std::uint16_t slot(int table, unsigned mask) { return static_cast<std::uint16_t>(table * prog_masks + mask); }
constexpr std::uint8_t entry(int sign, int row, int col) { return static_cast<std::uint8_t>(sign * 64 + row * 8 + col); }

// Records what det_and_cofactors' plain loops below compute, in the same order.
constexpr void build_program(det_program& P, int n) {
  const int size = n + 1;
  const unsigned full = (1u << size) - 1;
  auto add = [&](std::uint16_t dst, int row, unsigned mask, auto resolve) {
    if (columns_of.n[mask] == 1) {
      P.base[P.n_base++] = {dst, entry(0, row, std::countr_zero(mask))};
      return;
    }
    det_program::sum_op op{dst, static_cast<std::uint16_t>(P.n_terms), 0};
    int pos = 0;
    for (unsigned rest = mask; rest != 0; rest &= rest - 1, ++pos) {
      const unsigned bit = rest & (~rest + 1);
      P.terms[P.n_terms++] = {resolve(mask ^ bit), entry(pos & 1, row, std::countr_zero(bit))};
      ++op.count;
    }
    P.ops[P.n_ops++] = op;
  };
  for (unsigned mask = 1; mask <= full; ++mask)
    add(slot(0, mask), size - columns_of.n[mask], mask, [](unsigned m) { return slot(0, m); });
  for (int i = 0; i < size; ++i) {
    int seq[max_dim];
    for (int r = 0, k = 0; r < size; ++r)
      if (r != i) seq[k++] = r;
    auto resolve = [&](unsigned m) { return columns_of.n[m] <= n - i ? slot(0, m) : slot(1 + i, m); };
    for (unsigned mask = 1; mask <= full; ++mask) {
      const int c = columns_of.n[mask];
      if (c > n || c <= n - i) continue;
      add(slot(1 + i, mask), seq[n - c], mask, resolve);
    }
    for (int j = 0; j < size; ++j) {
      P.cof_slot[i][j] = resolve(full & ~(1u << j));
      P.cof_neg[i][j] = (i + j) & 1;
    }
  }
  P.det_slot = slot(0, full);

  // Stable sort by column count (products per op): a sub-determinant depends only on
  // ones with fewer columns, so the order of evaluation stays valid and the results
  // are unchanged, while every group runs a loop of fixed length.
  det_program::sum_op sorted[prog_tables * prog_masks] = {};
  int k = 0;
  for (int c = 0; c <= prog_max_n + 1; ++c) {
    P.group[c] = k;
    for (int o = 0; o < P.n_ops; ++o)
      if (P.ops[o].count == c) sorted[k++] = P.ops[o];
  }
  P.group[prog_max_n + 2] = k;
  for (int o = 0; o < P.n_ops; ++o) P.ops[o] = sorted[o];
}

constexpr det_program make_program(int n) {
  det_program P;
  build_program(P, n);
  return P;
}

// Every size the iteration meets (2x2 to 6x6) is laid out at compile time and
// unrolled into straight-line code: no index is loaded at run time, and the
// independent products of a group are free to overlap.
template <int N>
inline constexpr det_program program_of = make_program(N);

template <int N, std::size_t O>
[[gnu::always_inline]] inline void run_op(const double* ms, double* d) {
  constexpr det_program::sum_op op = program_of<N>.ops[O];
  double sum = 0.0;
  [&]<std::size_t... K>(std::index_sequence<K...>) {
    ((sum += ms[program_of<N>.terms[op.first + K].m] * d[program_of<N>.terms[op.first + K].src]), ...);
  }(std::make_index_sequence<op.count>{});
  d[op.dst] = sum;
}

template <int N, std::size_t... B, std::size_t... O>
[[gnu::always_inline]] inline void run_all(const double* ms, double* d, std::index_sequence<B...>,
                                           std::index_sequence<O...>) {
  ((d[program_of<N>.base[B].dst] = ms[program_of<N>.base[B].m]), ...);
  (run_op<N, O>(ms, d), ...);
}

// Fills d with every sub-determinant of M(0..N, 0..N) that the program names.
template <int N>
[[gnu::flatten]] void run_fixed(const matrix& M, double* d) {
  double ms[128];  // M and -M by entry(): a sign flip is exact, so M * (-1) * d == (-M) * d
  for (int r = 0; r <= N; ++r)
    for (int c = 0; c <= N; ++c) {
      ms[r * 8 + c] = M[r][c];
      ms[64 + r * 8 + c] = -M[r][c];
    }
  run_all<N>(ms, d, std::make_index_sequence<program_of<N>.n_base>{},
             std::make_index_sequence<program_of<N>.n_ops>{});
}

// The sub-determinant table of M(0..n, 0..n), 1 <= n <= prog_max_n, and the program
// that says where the determinant and the cofactors lie in it.
const det_program& run_program(const matrix& M, int n, double* d) {
  static_assert(prog_max_n == 5, "one case per size");
  switch (n) {
    case 1: run_fixed<1>(M, d); return program_of<1>;
    case 2: run_fixed<2>(M, d); return program_of<2>;
    case 3: run_fixed<3>(M, d); return program_of<3>;
    case 4: run_fixed<4>(M, d); return program_of<4>;
    default: run_fixed<5>(M, d); return program_of<5>;
  }
}

double run_program(const matrix& M, int n, matrix* cof) {
  double d[prog_tables * prog_masks];
  const det_program& P = run_program(M, n, d);
  if (cof)
    for (int i = 0; i <= n; ++i)
      for (int j = 0; j <= n; ++j) {
        const double v = d[P.cof_slot[i][j]];
        (*cof)[i][j] = P.cof_neg[i][j] ? -v : v;
      }
  return d[P.det_slot];
}

matrix zero_matrix() {
  matrix m;
  for (auto& row : m) row.fill(0.0);
  return m;
}

// The determinant and, for n >= 1, the cofactor matrix of M(0..n, 0..n).
double det_and_cofactors(const matrix& M, int n, matrix* cof) {
  if (n < 0) return 0.0;
  if (n == 0) {
    if (cof) (*cof)[0][0] = 1.0;
    return M[0][0];
  }
  if (n <= prog_max_n) return run_program(M, n, cof);
  const int size = n + 1;
  const unsigned full = (1u << size) - 1;
  int rows[max_dim];
  for (int i = 0; i < size; ++i) rows[i] = i;
  double D[max_masks];
  fill_dets(M, size, rows, size, 1, D);
  if (cof) {
    double T[max_masks];
    for (int i = 0; i < size; ++i) {
      int seq[max_dim];
      for (int r = 0, k = 0; r < size; ++r)
        if (r != i) seq[k++] = r;
      // Sub-determinants of up to n - i columns use rows below i only: the same as in D.
      for (unsigned mask = 1; mask <= full; ++mask)
        if (columns_of.n[mask] <= n - i) T[mask] = D[mask];
      fill_dets(M, size, seq, n, n - i + 1, T);
      for (int j = 0; j < size; ++j) {
        const double det = T[full & ~(1u << j)];
        (*cof)[i][j] = ((i + j) & 1) ? -det : det;
      }
    }
  }
  return D[full];
}

matrix inverse_from(const matrix& cof, double det, int n) {
  matrix inv = zero_matrix();
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= n; ++j) inv[i][j] = cof[j][i] / det;  // adjugate / determinant
  return inv;
}

}  // namespace

double determ_NN(const matrix& M, int n) {
  if (!size_ok(n)) return NAN;
  return det_and_cofactors(M, n, nullptr);
}

matrix minor_NN(const matrix& M, int row, int col, int n) {
  matrix r = zero_matrix();
  if (!size_ok(n)) return r;
  for (int i = 0, ri = 0; i <= n; ++i) {
    if (i == row) continue;
    for (int j = 0, rj = 0; j <= n; ++j) {
      if (j == col) continue;
      if (ri < max_dim && rj < max_dim) r[ri][rj] = M[i][j];
      ++rj;
    }
    ++ri;
  }
  return r;
}

matrix cofactor_NN(const matrix& M, int n) {
  matrix cof = zero_matrix();
  if (size_ok(n)) det_and_cofactors(M, n, &cof);
  return cof;
}

matrix adjugate_NN(const matrix& M, int n) { return transpose_MN(cofactor_NN(M, n), n, n); }

matrix inverse_NN(const matrix& M, int n) {
  if (!size_ok(n)) return zero_matrix();
  matrix cof = zero_matrix();
  const double det = det_and_cofactors(M, n, &cof);
  return inverse_from(cof, det, n);
}

matrix transpose_MN(const matrix& M, int m, int n) {
  matrix r = zero_matrix();
  if (!size_ok(m) || !size_ok(n)) return r;
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= m; ++j) r[i][j] = M[j][i];
  return r;
}

matrix diagonal_NN(const matrix& M, int n) {
  matrix r = zero_matrix();
  if (!size_ok(n)) return r;
  for (int i = 0; i <= n; ++i) r[i][i] = M[i][i];
  return r;
}

namespace {

// The singularity test on d = |det| of an (n+1)x(n+1) matrix.
bool singular(double d, int n) {
  if (n == 0) {
    // The test below takes the n-th root twice; for n = 0 that root is 1/0.
    // Its limit, |det| < 0.1^(0*0) = 1, is the rule for a 1x1 matrix.
    return d < 1.0;
  }
  // d >= 1 (infinity included) passes without the two roots: a root of a number
  // of at least 1 is at least 1 less an ulp (pow is faithful), far above 0.1, so
  // the test below could only say the same. Normal matrices of the iteration have
  // determinants far above 1; a NaN still goes through pow, as it always did.
  if (d >= 1.0) return false;
  const double e = 1.0 / n;
  return std::pow(std::pow(d, e), e) < 0.1;
}

}  // namespace

bool find_damped_inverse_N(const matrix& M, double lambda, int n, matrix& inv) {
  if (n < 0 || n >= max_dim) return false;  // an empty matrix is singular
  // B = D * lambda + M with D the diagonal part of M: only the diagonal grows.
  // Only entries 0..n are touched, here and below: this runs in every iteration.
  matrix B;
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= n; ++j) B[i][j] = (i == j ? M[i][j] : 0.0) * lambda + M[i][j];
  if (n >= 1 && n <= prog_max_n) {
    // The sizes of the iteration: the inverse is read straight off the table of
    // sub-determinants, the cofactor and its sign as cofactor_NN gives them.
    double t[prog_tables * prog_masks];
    const det_program& P = run_program(B, n, t);
    const double det = t[P.det_slot];
    if (singular(std::fabs(det), n)) return false;
    for (int i = 0; i <= n; ++i)
      for (int j = 0; j <= n; ++j) {
        const double v = t[P.cof_slot[j][i]];
        inv[i][j] = (P.cof_neg[j][i] ? -v : v) / det;  // adjugate / determinant
      }
    return true;
  }
  matrix cof;
  const double det = det_and_cofactors(B, n, &cof);
  if (singular(std::fabs(det), n)) return false;
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= n; ++j) inv[i][j] = cof[j][i] / det;  // adjugate / determinant
  return true;
}

// ---- the iteration ----

double check_params_ind4(const double* p, const double* s, const std::int8_t* list, int n,
                         std::int8_t& ind) {
  double r = 1.0;
  for (int i = 0; i <= n; ++i) {
    const int c = list[i];
    double d = 1.0;
    if (c >= 0 && c <= 3) {
      if (p[c] - s[c] < 0) {
        d = p[c] / s[c];
      } else if (p[c] - s[c] > 1) {
        d = (p[c] - 1) / s[c];
      }
    }
    if (d < r) {
      r = d;
      ind = static_cast<std::int8_t>(c);
    }
  }
  return r;
}

namespace {

// One residual of the list, set up once per call: what it compares and with what
// target, in the compared unit. A target's own value never changes during a call
// (nor does the substrate), so the mismatch and wavelength conversions are done
// once; the arithmetic of every evaluation is that of the residual functions.
enum class kind : std::uint8_t { zero, comp_var, comp_frac, gap, lat, tie_Eg, tie_a };

struct res_def {
  kind k = kind::zero;
  int id = 0;
  double T = 0.0;
};

res_def define(int id, const double* fVal, const std::int8_t* fMode) {
  res_def r;
  r.id = id;
  if (id >= 0 && id <= 3) {
    if (fMode[id] == 0) r.k = kind::comp_var;
    if (fMode[id] == 1) r.k = kind::comp_frac;
    r.T = fVal[id];
  } else if (id == 4) {
    if (known_mode(fMode[4])) {
      r.k = kind::gap;
      r.T = fMode[4] == 0 ? fVal[4] : hc_eV_nm / fVal[4];
    }
  } else if (id == 5) {
    if (fMode[5] == 0) {
      r.k = kind::lat;
      r.T = fVal[5];
    } else if (fMode[5] == 1) {
      r.k = kind::lat;
      r.T = a_sub() / (1 - fVal[5] / 100);
    }
  } else if (id == 6) {
    r.k = kind::tie_Eg;
  } else if (id == 7) {
    r.k = kind::tie_a;
  }
  return r;
}

// The model's gap and lattice constant at a composition, with the two
// sublattice halves they came from: a finite difference in w or x moves only the
// group-III half, one in y or z only the group-V half, so the other is reused.
struct model_at {
  double Eg = 0.0, a = 0.0;
  data::III_half g3;
  data::V_half g5;
};

[[gnu::always_inline]] inline void finish(model_at& m) {
  const data& store = data_store();
  m.Eg = store.Eg_of(m.g3, m.g5);
  m.a = store.a_of(m.g3, m.g5);
}

model_at eval_model(const double* p) {
  const comp c = comp_of(p);
  const data& store = data_store();
  model_at m;
  m.g3 = store.III_of(c);
  m.g5 = store.V_of(c);
  finish(m);
  return m;
}

// The model at p with parameter k (0..3) changed: only k's half is recomputed.
[[gnu::always_inline]] inline model_at eval_model_moved(const double* p, int k, const model_at& at_p) {
  const comp c = comp_of(p);
  model_at m = at_p;
  if (k <= 1)
    m.g3 = data_store().III_of(c);
  else
    m.g5 = data_store().V_of(c);
  finish(m);
  return m;
}

inline double value(const res_def& r, const double* p, const model_at& m) {
  switch (r.k) {
    case kind::comp_var: return (p[r.id] - r.T) / comp_scale;
    case kind::comp_frac: return (fraction(comp_of(p), r.id) - r.T) / comp_scale;
    case kind::gap: return (p[4] - r.T) / Eg_scale;
    case kind::lat: return (p[5] - r.T) / a_scale;
    case kind::tie_Eg: return (p[4] - m.Eg) / Eg_scale;
    case kind::tie_a: return (p[5] - m.a) / a_scale;
    case kind::zero: break;
  }
  return 0.0;
}

// Whether a residual reads parameter k of the vector (directly or through the model).
bool reads(const res_def& r, int k) {
  switch (r.k) {
    case kind::comp_var: return k == r.id;
    case kind::comp_frac: return r.id <= 1 ? k <= 1 : (k == 2 || k == 3);
    case kind::gap: return k == 4;
    case kind::lat: return k == 5;
    case kind::tie_Eg: return k <= 4;
    case kind::tie_a: return k <= 3 || k == 5;
    case kind::zero: break;
  }
  return false;
}

double eval_fast(const res_def* defs, int nF, const double* p, const model_at& m, const double* w,
                 double* fomv) {
  for (int i = 0; i <= nF; ++i) fomv[i] = w[i] * value(defs[i], p, m);
  return mag_sqr_N(fomv, nF);
}

// Two Doubles side by side (SSE2): the product or sum of two pairs is the two
// scalar operations lane by lane, each rounded as alone. The loops below use them
// only across independent sums, never to regroup the terms of one sum.
using pair = double __attribute__((vector_size(16)));

pair load2(const double* p) {
  pair v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

void store2(double* p, pair v) { std::memcpy(p, &v, sizeof v); }

bool lists_ok(const std::int8_t* fomList, int nF, const std::int8_t* pList, int nP) {
  if (nF < -1 || nF >= max_fom || nP < -1 || nP >= n_par) return false;
  for (int i = 0; i <= nF; ++i)
    if (fomList[i] < 0 || fomList[i] > 7) return false;
  for (int i = 0; i <= nP; ++i)
    if (pList[i] < 0 || pList[i] >= n_par) return false;
  return true;
}

}  // namespace

std::int8_t find_solution_GN(const std::int8_t* fMode, const double* fVal, const std::int8_t* fomList,
                             int nF, double* fomWeight, double* pVal, double* pInc,
                             const std::int8_t* pList, int nP, std::int8_t& ind) {
  if (!lists_ok(fomList, nF, pList, nP)) return 4;
  double* const p = pVal;

  res_def defs[max_fom];
  unsigned read_by[max_fom];  // bit k: residual i reads parameter k
  for (int i = 0; i <= nF; ++i) {
    defs[i] = define(fomList[i], fVal, fMode);
    read_by[i] = 0;
    for (int k = 0; k < n_par; ++k)
      if (reads(defs[i], k)) read_by[i] |= 1u << k;
  }

  double lambda = 0.1;
  int u = -1;
  double fomv[max_fom] = {}, fomv_t[max_fom] = {};
  // The model at the current iterate: the Jacobian's gap and lattice columns and the
  // residual of the trial vector (which becomes the next iterate) reuse it.
  model_at m = eval_model(p);
  eval_fast(defs, nF, p, m, fomWeight, fomv);

  for (int l = 0;; ++l) {
    if (l >= 100) return 2;
    check_incs1(p, pInc, pList, nP);

    // Jacobian by central differences, one parameter column at a time: Jt[j] is the
    // column of parameter pList(j) (J(i, j) = Jt[j][i]), zero beyond row nF so that
    // the products below can run over whole fixed-width rows.
    double Jt[n_par][max_fom];
    double r0[max_fom];
    for (int i = 0; i <= nF; ++i) r0[i] = value(defs[i], p, m);
    for (int j = 0; j <= nP; ++j) {
      const int k = pList[j];
      double pp[n_par], pm[n_par];
      for (int q = 0; q < n_par; ++q) pp[q] = pm[q] = p[q];
      pp[k] = inc_param(p[k], pInc[k], k);
      pm[k] = inc_param(p[k], -pInc[k], k);
      const bool moves_comp = k <= 3;
      const model_at mp = moves_comp ? eval_model_moved(pp, k, m) : m;
      const model_at mm = moves_comp ? eval_model_moved(pm, k, m) : m;
      const double spacing = pp[k] - pm[k];
      // A zero divided by a finite, non-zero spacing is the zero with the sign of the
      // product, so it is taken as that product rather than by a division.
      const bool plain_spacing = std::isfinite(spacing) && spacing != 0;
      for (int i = 0; i <= nF; ++i) {
        // A residual that does not read parameter k has the same value at p+, p- and p,
        // so its difference is r(p) - r(p): 0, or NaN for an infinite residual.
        const double diff =
            (read_by[i] >> k & 1) ? value(defs[i], pp, mp) - value(defs[i], pm, mm) : r0[i] - r0[i];
        const double num = fomWeight[i] * diff;
        Jt[j][i] = (num == 0 && plain_spacing) ? num * spacing : num / spacing;
      }
      for (int i = nF + 1; i < max_fom; ++i) Jt[j][i] = 0.0;
    }

    // Normal matrix A(i, j) = sum over k of J(k, i) * J(k, j), k ascending.
    // Each entry is still its own sum in that order; only the loops are turned so
    // that the sums of a row advance side by side (over the padded width; entries
    // beyond nP are never read). A(j, i) takes the same products in the same order
    // as A(i, j), so the lower half is the upper half copied.
    double Jr[max_fom][n_par];  // J by rows, zero beyond column nP
    for (int k = 0; k <= nF; ++k) {
      for (int j = 0; j <= nP; ++j) Jr[k][j] = Jt[j][k];
      for (int j = nP + 1; j < n_par; ++j) Jr[k][j] = 0.0;
    }
    double A[n_par][n_par];
    for (int i = 0; i <= nP; ++i) {
      pair row[n_par / 2] = {};
      for (int k = 0; k <= nF; ++k) {
        const pair a = {Jr[k][i], Jr[k][i]};
        for (int j = 0; j < n_par / 2; ++j) row[j] += a * load2(Jr[k] + 2 * j);
      }
      double full[n_par];
      for (int j = 0; j < n_par / 2; ++j) store2(full + 2 * j, row[j]);
      for (int j = i; j < n_par; ++j) A[i][j] = full[j];
    }
    for (int i = 0; i <= nP; ++i)
      for (int j = 0; j < i; ++j) A[i][j] = A[j][i];

    // Active parameters: a row of A that is not negligible (NaN never is active).
    int K[n_par];
    int n = -1;
    for (int i = 0; i <= nP; ++i) {
      double s = 0.0;
      for (int j = 0; j <= nP; ++j) s += A[i][j] * A[i][j];
      if (std::sqrt(s) > 0.1) K[++n] = i;
    }

    matrix B;
    for (int i = 0; i <= n; ++i)
      for (int j = 0; j <= n; ++j) B[i][j] = A[K[i]][K[j]];
    matrix Binv;
    if (!find_damped_inverse_N(B, lambda, n, Binv)) return 4;

    // Step s = (damped B)^-1 * J_K^T * fomv, placed by func_id.
    // C(i, j) = sum over k of Binv(i, k) * J(j, K(k)), k ascending; the sums of a row
    // advance side by side over the padded width (entries beyond nF are never read).
    double C[n_par][max_fom];
    for (int i = 0; i <= n; ++i) {
      pair row[max_fom / 2] = {};
      for (int k = 0; k <= n; ++k) {
        const pair b = {Binv[i][k], Binv[i][k]};
        const double* col = Jt[K[k]];
        for (int j = 0; j < max_fom / 2; ++j) row[j] += b * load2(col + 2 * j);
      }
      for (int j = 0; j < max_fom / 2; ++j) store2(C[i] + 2 * j, row[j]);
    }
    double step[n_par] = {};
    std::int8_t active[n_par];
    for (int i = 0; i <= n; ++i) {
      double s = 0.0;
      for (int j = 0; j <= nF; ++j) s += C[i][j] * fomv[j];
      step[pList[K[i]]] = s;
      active[i] = pList[K[i]];
    }

    const double sc = check_params_ind4(p, step, active, n, ind);

    double pt[n_par], delta[n_par] = {};
    for (int q = 0; q < n_par; ++q) pt[q] = p[q];
    for (int i = 0; i <= n; ++i) {
      const int id = active[i];
      delta[id] = sc * step[id];
      pt[id] = p[id] - delta[id];
    }
    const model_at mt = eval_model(pt);
    const double Ft = eval_fast(defs, nF, pt, mt, fomWeight, fomv_t);

    // The step is always taken; there is no test that F decreased.
    for (int q = 0; q < n_par; ++q) p[q] = pt[q];
    for (int i = 0; i <= nF; ++i) fomv[i] = fomv_t[i];
    m = mt;

    if (sc < 1) {
      if (++u > 2) return 6;
    } else {
      u = -1;
    }
    const double F = Ft;
    for (int q = 0; q < n_par; ++q) pInc[q] = std::fabs(delta[q]) / 100 + 1e-12;
    if (std::sqrt(F / (nF + 1)) < 1) return 0;

    // Relax the weights towards 1; the residuals above were taken with the old ones.
    const double t = l / 100.0;
    const double e = std::exp(-(t * t));
    for (int i = 0; i <= nF; ++i) fomWeight[i] = fomWeight[i] * e + (1 - e);
    lambda = lambda / 10;
  }
}

}  // namespace Solver
