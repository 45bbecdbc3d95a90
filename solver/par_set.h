#pragma once
// The state of one epitaxial layer and the driver that solves it for four targets.
//
// Row numbers (func_id): 0 w, 1 x, 2 y, 3 z, 4 gap, 5 lattice constant.
// Row modes: rows 0..3 composition variable (0) or element fraction xAl, xGa, yAs, ySb (1);
// row 4 gap in eV (0) or wavelength in nm (1); row 5 lattice constant in nm (0) or,
// for a film, mismatch to the substrate in percent (1).

#include <cstdint>

#include "model/comp.h"

class byte_reader;
class byte_writer;

class par_set {
 public:
  comp wxyz;
  double Eg = 1.4;  // eV
  double a = 0.55;  // nm
  bool is_indirect = true;
  bool is_valid = false;

  par_set() = default;
  par_set(const par_set&) = default;
  par_set& operator=(const par_set&) = default;
  virtual ~par_set() = default;

  // The composition record only (32 bytes); read then takes Eg and a from the model.
  void read(byte_reader& in);
  void write(byte_writer& out) const;
  // Stores the composition unchanged, then Eg and a from the model; flags stay.
  void set(double w, double x, double y, double z);
  // Composition, Eg and a of the other set; the flags (and a film's f) stay.
  void copy(const par_set& other);

  // Finds the composition that meets the targets fList(0..3) with values fVal and
  // modes fMode (both by func_id). solve_index names on entry the target to weight
  // least and give up first, on return the target of the last attempt;
  // restricted_solution says whether that attempt gave it up. On True the set holds
  // the solution with its Eg, a, gap type and validity; on False the caller restores
  // its last good copy. A row, mode or index outside its range is never used to index:
  // such a row is no target.
  bool solve(const std::int8_t fList[4], const double fVal[6], const std::int8_t fMode[6],
             std::int8_t& solve_index, bool& restricted_solution);

  // The six row values in the units of the row modes; a mode other than 0 and 1
  // leaves its entry as it was. Row 5 of a par_set is always a.
  virtual void set_fVals(double v[6], const std::int8_t m[6]) const;

  // ---- steps of the driver ----
  // Clamps the free composition variables into [0.001, 0.999], then Eg and a from the model.
  void get_starting_vals(const bool pOn[6]);
  // Residual list: the targets in ascending func_id whose fOn is set, then 6 and 7.
  static void get_fomList(const std::int8_t fList[4], const bool fOn[6], std::int8_t* fomList, int& nF);
  // The free parameters in ascending func_id.
  static void get_pList(const bool pOn[6], std::int8_t* pList, int& nP);
  // The free parameters of the set into the parameter vector.
  void get_y(const bool pOn[6], double pVal[6]) const;
  static void get_dy(double pInc[6]);
  // 20 for a target, 2 for the target sel, 1 for the two ties.
  static void get_fomWeight(double* fomWeight, const std::int8_t* fomList, int nF, int sel);
};

class fpar_set : public par_set {
 public:
  double f = 0;  // mismatch to the substrate, %, as of when it was last set

  // Composition, a and f from six row values (each in its mode's unit); row 4 is not used.
  void get_fVals(const double v[6], const std::int8_t m[6]);
  // As par_set's, but row 5 follows its mode: a (0) or f (1).
  void set_fVals(double v[6], const std::int8_t m[6]) const override;

  using par_set::copy;
  // Also takes over the other film's f as it stands.
  void copy(const fpar_set& other);
  // A pasted set: f recomputed against the substrate's lattice constant a_sub (nm).
  void copy(const par_set& other, double a_sub);

  // The 14 export quantities: w x y z, xAl xGa xIn, yP yAs ySb, Eg, wavelength, a, f.
  void set_gVals(double g[14]) const;
};

// True when row equals one of the first four entries of list.
bool is_func(int row, const std::int8_t* list);

// The substrate layer's set, created holding GaAs (0, 1, 1, 0) with the model's Eg and a.
par_set& substrate_pars();
// The substrate's lattice constant: the model's value for its current composition,
// computed afresh at every call.
double a_sub();
