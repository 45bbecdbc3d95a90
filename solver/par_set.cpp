/*
 * Keeps a layer's composition together with the gap and lattice constant the model gives for it,
 * and searches for a composition that meets the chosen target rows. solve drives the search: it
 * builds the residual and parameter lists, clamps the start, runs Solver::find_solution_GN and,
 * from its return code, finishes, drops a target or freezes a composition variable. The film
 * variant adds a mismatch measured against one shared substrate set, so changing that set changes
 * what a_sub returns next.
 */
#include "solver/par_set.h"

#include "model/Egtype.h"
#include "model/byte_stream.h"
#include "model/data.h"
#include "model/numfmt.h"
#include "solver/Solver.h"

namespace {

bool is_row(int id) { return id >= 0 && id <= 5; }

}  // namespace

bool is_func(int row, const std::int8_t* list) {
  return row == list[0] || row == list[1] || row == list[2] || row == list[3];
}

// Built on the first call and shared from then on; callers get a mutable reference, so their
// changes are seen by a_sub.
par_set& substrate_pars() {
  static par_set pars = [] {
    par_set p;
    p.set(0, 1, 1, 0);
    return p;
  }();
  return pars;
}

double a_sub() { return data_store().get_a(substrate_pars().wxyz); }

// ---- par_set ----

void par_set::read(byte_reader& in) {
  // The composition must be read first, because both model lookups below depend on it.
  wxyz.read(in);
  Eg = data_store().get_Eg(wxyz);
  a = data_store().get_a(wxyz);
}

void par_set::write(byte_writer& out) const { wxyz.write(out); }

void par_set::set(double w, double x, double y, double z) {
  wxyz.set(w, x, y, z);
  Eg = data_store().get_Eg(wxyz);
  a = data_store().get_a(wxyz);
}

void par_set::copy(const par_set& other) {
  for (int i = 0; i < 4; ++i) wxyz.x[i] = other.wxyz.x[i];
  Eg = other.Eg;
  a = other.a;
}

void par_set::set_fVals(double v[6], const std::int8_t m[6]) const {
  double frac[4];
  wxyz.set_xVals(frac);
  for (int i = 0; i < 4; ++i) {
    if (m[i] == 0) v[i] = wxyz.x[i];
    if (m[i] == 1) v[i] = frac[i];
  }
  if (m[4] == 0) v[4] = Eg;
  // For example, a gap of 1.4 eV gives a wavelength of about 886 nm.
  if (m[4] == 1) v[4] = hc_eV_nm / Eg;
  v[5] = a;
}

void par_set::get_starting_vals(const bool pOn[6]) {
  for (int i = 0; i < 4; ++i) {
    if (!pOn[i]) continue;
    if (wxyz.x[i] < 0.001) wxyz.x[i] = 0.001;
    if (wxyz.x[i] > 0.999) wxyz.x[i] = 0.999;
  }
  Eg = data_store().get_Eg(wxyz);
  a = data_store().get_a(wxyz);
}

// nF is the last used index, not a count: four distinct targets plus 6 and 7 give nF = 5. A row
// listed twice in fList yields one residual, since the loop runs over rows.
void par_set::get_fomList(const std::int8_t fList[4], const bool fOn[6], std::int8_t* fomList, int& nF) {
  int n = -1;
  for (int id = 0; id <= 5; ++id)
    if (is_func(id, fList) && fOn[id]) fomList[++n] = static_cast<std::int8_t>(id);
  fomList[++n] = 6;
  fomList[++n] = 7;
  nF = n;
}

// nP is also a last index, -1 when nothing is free. With only row 2 frozen the list is 0, 1, 3, 4,
// 5 and nP is 4.
void par_set::get_pList(const bool pOn[6], std::int8_t* pList, int& nP) {
  int n = -1;
  for (int id = 0; id <= 5; ++id)
    if (pOn[id]) pList[++n] = static_cast<std::int8_t>(id);
  nP = n;
}

void par_set::get_y(const bool pOn[6], double pVal[6]) const {
  for (int id = 0; id < 4; ++id)
    if (pOn[id]) pVal[id] = wxyz.x[id];
  if (pOn[4]) pVal[4] = Eg;
  if (pOn[5]) pVal[5] = a;
}

void par_set::get_dy(double pInc[6]) {
  for (int id = 0; id < 6; ++id) pInc[id] = 1e-6;
}

void par_set::get_fomWeight(double* fomWeight, const std::int8_t* fomList, int nF, int sel) {
  for (int i = 0; i <= nF; ++i) {
    double w = 20;
    if (fomList[i] == sel) w = 2;
    // Tested last so that the ties keep weight 1 whatever sel is.
    if (fomList[i] == 6 || fomList[i] == 7) w = 1;
    fomWeight[i] = w;
  }
}

bool par_set::solve(const std::int8_t fList[4], const double fVal[6], const std::int8_t fMode[6],
                    std::int8_t& solve_index, bool& restricted_solution) {
  // The last position holding solve_index; none (e.g. -1) starts at 0.
  int start = 0;
  for (int i = 0; i < 4; ++i)
    if (fList[i] == solve_index) start = i;

  double pVal[6] = {};
  double pInc[6];
  std::int8_t fomList[Solver::max_fom];
  double fomWeight[Solver::max_fom];
  std::int8_t pList[6];
  int nF = -1, nP = -1;
  bool done = false;

  for (int k = 0; k <= 3 && !done; ++k) {
    int m = start + k;
    if (m > 3) m = m - 3;  // 1, 2, 3 again: position 0 is never revisited
    const std::int8_t sel = fList[m];
    solve_index = sel;

    bool fOn[6], pOn[6];
    // Each attempt starts with all targets and parameters on again, but the composition carries
    // over from the attempt before.
    for (int i = 0; i < 6; ++i) fOn[i] = pOn[i] = true;
    get_fomList(fList, fOn, fomList, nF);
    get_pList(pOn, pList, nP);
    restricted_solution = false;

    // At most six runs: each composition variable can be frozen once, one target dropped once.
    for (;;) {
      get_starting_vals(pOn);
      get_y(pOn, pVal);
      get_dy(pInc);
      get_fomWeight(fomWeight, fomList, nF, solve_index);
      std::int8_t ind = -1;
      const std::int8_t r =
          Solver::find_solution_GN(fMode, fVal, fomList, nF, fomWeight, pVal, pInc, pList, nP, ind);
      // Copied back whatever r is, so a rerun starts where this one stopped and a frozen variable
      // keeps that value. A failed solve therefore leaves the composition changed.
      for (int i = 0; i < 4; ++i) wxyz.x[i] = pVal[i];

      if (r == 0) {
        done = true;
        break;
      }
      if (r == 2) {
        // Only a real target row can be dropped; a damaged entry ends the attempt.
        if (restricted_solution || !is_row(sel) || !fOn[sel]) break;
        fOn[sel] = false;
        get_fomList(fList, fOn, fomList, nF);
        restricted_solution = true;
        continue;
      }
      // Testing pOn[ind] keeps a variable from being frozen twice, which bounds the loop.
      if (r == 6 && ind >= 0 && ind <= 3 && pOn[ind]) {
        pOn[ind] = false;
        get_pList(pOn, pList, nP);
        continue;
      }
      break;  // 4, or nothing left to freeze
    }
  }

  if (!done) return false;
  // Eg and a come from the model at the final composition, not from the solver's own pVal[4] and
  // pVal[5].
  Eg = data_store().get_Eg(wxyz);
  a = data_store().get_a(wxyz);
  is_indirect = Egtype_store().is_Eg_indirect(wxyz);
  is_valid = wxyz.check();
  return true;
}

// ---- fpar_set ----

void fpar_set::get_fVals(const double v[6], const std::int8_t m[6]) {
  wxyz.get_xVals(v, m);
  const double as = a_sub();
  if (m[5] == 0) {
    a = v[5];
    f = 100 * (1 - as / v[5]);
  } else if (m[5] == 1) {
    f = v[5];
    // Inverse of the formula for f above: with as = 0.5 and f = 1, a is 0.5 / 0.99, about 0.50505.
    // A positive f means a larger than the substrate's.
    a = as / (1 - v[5] / 100);
  }
}

void fpar_set::set_fVals(double v[6], const std::int8_t m[6]) const {
  const double row5 = v[5];  // an unknown mode leaves it as it was
  par_set::set_fVals(v, m);
  v[5] = m[5] == 0 ? a : m[5] == 1 ? f : row5;
}

void fpar_set::copy(const fpar_set& other) {
  par_set::copy(other);
  f = other.f;
}

void fpar_set::copy(const par_set& other, double a_substrate) {
  par_set::copy(other);
  // Uses the a just taken over by the base copy, so it must come second.
  f = 100 * (1 - a_substrate / a);
}

// f is exported as stored, so a caller that has changed a must refresh f first.
void fpar_set::set_gVals(double g[14]) const {
  double c[6];
  wxyz.set_compVals(c);
  for (int i = 0; i < 4; ++i) g[i] = wxyz.x[i];
  for (int i = 0; i < 6; ++i) g[4 + i] = c[i];
  g[10] = Eg;
  g[11] = hc_eV_nm / Eg;
  g[12] = a;
  g[13] = f;
}
