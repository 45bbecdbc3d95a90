#pragma once
// Solver: the damped Gauss-Newton iteration that finds a layer's composition,
// and its building blocks (residuals, finite-difference Jacobian, small dense
// matrix algebra). Free functions, no state kept between calls.
//
// Usage (par_set::solve is the one caller of find_solution_GN):
//
//   std::int8_t fomList[Solver::max_fom] = {0, 2, 3, 5, 6, 7};  // targets, then the two ties
//   double fomWeight[Solver::max_fom] = {20, 20, 20, 2, 1, 1};
//   double pVal[6] = {w, x, y, z, Eg, a};
//   double pInc[6] = {1e-6, 1e-6, 1e-6, 1e-6, 1e-6, 1e-6};
//   std::int8_t pList[6] = {0, 1, 2, 3, 4, 5};
//   std::int8_t ind = -1;
//   std::int8_t r = Solver::find_solution_GN(fMode, fVal, fomList, 5, fomWeight, pVal, pInc,
//                                            pList, 5, ind);
//   // r: 0 converged, 2 not converged in 100 steps, 4 singular damped normal matrix,
//   //    6 four steps in a row cut back at a composition bound (ind names the variable).
//
// Parameter vector p (by func_id): 0 w, 1 x, 2 y, 3 z, 4 gap (eV), 5 lattice constant (nm).
// Residual ids: 0..5 the target rows, 6 ties p(4) and 7 ties p(5) to the material model.
// Sizes are the highest index, not a count: n means indices 0..n, -1 an empty list.
// Everything works on fixed-size arrays; nothing allocates.

#include <array>
#include <cstdint>

namespace Solver {

inline constexpr int n_par = 6;    // w, x, y, z, Eg, a
inline constexpr int max_fom = 8;  // residual capacity: at most four targets and the two ties
inline constexpr int max_dim = 8;  // largest matrix the algebra takes (the iteration needs 6)

using vec = std::array<double, max_dim>;
using matrix = std::array<std::array<double, max_dim>, max_dim>;

// Residual scales: one unit of residual weighs the same for every kind.
inline constexpr double comp_scale = 5e-10;
inline constexpr double Eg_scale = 1.424e-9;
inline constexpr double a_scale = 5.6653e-11;

// ---- residuals (p: six parameters; t: the row's target in its mode's unit) ----

// Composition row id (0..3): the variable (mode 0) or its element fraction (mode 1) against t.
double comp_FOM(int id, const double* p, double t, const std::int8_t* fMode);
// Gap row: p(4) against t eV (mode 0) or 1239.842 / t nm (mode 1).
double Eg_FOM(const double* p, double t, const std::int8_t* fMode);
// Lattice row: p(5) against t nm (mode 0) or the lattice constant of mismatch t % (mode 1).
double a_FOM(const double* p, double t, const std::int8_t* fMode);
// Ties: g against the model's gap / lattice constant of the composition p(0..3).
double Eg_FOM1(const double* p, double g);
double a_FOM1(const double* p, double g);

// Fills fomv(0..nF) with the weighted residuals of fomList; returns their sum of squares.
double eval_FOMV(const double* p, const std::int8_t* fomList, const double* fVal, int nF,
                 const std::int8_t* fMode, const double* fomWeight, double* fomv);

// Residual at p1 minus the same residual at p2.
double comp_diff(int id, const double* p1, const double* p2, double t, const std::int8_t* fMode);
double Eg_diff(const double* p1, const double* p2, double t, const std::int8_t* fMode);
double a_diff(const double* p1, const double* p2, double t, const std::int8_t* fMode);
double Eg_diff1(const double* p1, const double* p2);
double a_diff1(const double* p1, const double* p2);

// ---- finite differences ----

// v + d, clamped to [0, 1] for the composition variables (ids 0..3).
double inc_param(double v, double d, int id);
// wt times the central-difference derivative of residual id by parameter j.
double find_jMat_ij(const double* p, int j, double d, int id, double t, const std::int8_t* fMode,
                    double wt);
// Raises too small increments of the free parameters pList(0..nP) in place.
void check_incs1(const double* p, double* pInc, const std::int8_t* pList, int nP);

// ---- matrix algebra (square matrices with indices 0..n) ----

// Cofactor expansion along the first row, every sub-determinant computed once.
// n = -1 (empty) gives 0; n beyond max_dim - 1 gives NaN.
double determ_NN(const matrix& M, int n);
matrix minor_NN(const matrix& M, int row, int col, int n);
// The cofactor matrix; that of a 1x1 matrix is (1), so its inverse is (1 / M(0,0)).
matrix cofactor_NN(const matrix& M, int n);
matrix adjugate_NN(const matrix& M, int n);
matrix inverse_NN(const matrix& M, int n);
matrix transpose_MN(const matrix& M, int m, int n);
matrix diagonal_NN(const matrix& M, int n);
double mag_sqr_N(const double* v, int n);
// Damps the diagonal by 1 + lambda, tests and inverts. False (inv untouched) when the
// damped matrix is singular: |det| < 0.1^(n^2), tested as ((|det|^(1/n))^(1/n) < 0.1;
// a 1x1 matrix (n = 0) counts as singular when |det| < 1 = 0.1^0, an empty one always.
bool find_damped_inverse_N(const matrix& M, double lambda, int n, matrix& inv);

// ---- the iteration ----

// Step scale: the largest fraction (at most 1) of step s that keeps the composition
// variables among list(0..n) inside [0, 1]; ind is set to the variable that limits it.
double check_params_ind4(const double* p, const double* s, const std::int8_t* list, int n,
                         std::int8_t& ind);

// One run of the damped Gauss-Newton iteration (see the usage note above).
// fomList/fomWeight hold positions 0..nF (nF < max_fom), pList 0..nP (nP < n_par);
// fomWeight, pVal, pInc and ind are changed in place. A list that breaks these
// limits, or names an id outside its range, gives 4 without a step.
std::int8_t find_solution_GN(const std::int8_t* fMode, const double* fVal, const std::int8_t* fomList,
                             int nF, double* fomWeight, double* pVal, double* pInc,
                             const std::int8_t* pList, int nP, std::int8_t& ind);

}  // namespace Solver
