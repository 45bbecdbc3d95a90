#pragma once
// The material parameter store: lattice constants and band gaps of the nine
// binaries, bowing parameters of the eighteen ternary pairs and the blend c;
// and the model that computes an alloy's lattice constant, band gap and
// chemical formula from them.
//
// Canonical orders (index 0..8), used by the state file and the Data window's grid:
//   binary:         AlP GaP InP AlAs GaAs InAs AlSb GaSb InSb
//   group-III pair: GaInP AlInP AlGaP GaInAs AlInAs AlGaAs GaInSb AlInSb AlGaSb
//   group-V pair:   AlAsSb GaAsSb InAsSb AlPSb GaPSb InPSb AlPAs GaPAs InPAs

#include <string>

#include "model/comp.h"

class byte_reader;
class byte_writer;

// One value per binary compound (nm in a_prop, eV in Eg0_prop).
class prop1 {
 public:
  double AlAs = 0, AlP = 0, AlSb = 0, GaAs = 0, GaP = 0, GaSb = 0, InAs = 0, InP = 0, InSb = 0;

  // Nine Doubles in binary order.
  void read(byte_reader& in);
  void write(byte_writer& out) const;
  // The linear mix of the nine values for the composition.
  double get(const comp& c) const;
  // The same mix in two steps: the three sums over the group-III fractions (one
  // per group-V element P, As, Sb), then their mix by the group-V fractions.
  void III_sums(double xAl, double xGa, double xIn, double s[3]) const;
  static double mix(const double s[3], double yP, double yAs, double ySb);

  // The field of binary index i (0..8, binary order); nullptr outside.
  double* at(int i);
  const double* at(int i) const;
};

// Bowing parameters of the ternary pairs (eV) and the blend c.
class prop2 {
 public:
  double AlAsSb = 0, AlGaAs = 0, AlGaP = 0, AlGaSb = 0, AlInAs = 0, AlInP = 0, AlInSb = 0, AlPAs = 0,
         AlPSb = 0, GaAsSb = 0, GaInAs = 0, GaInP = 0, GaInSb = 0, GaPAs = 0, GaPSb = 0, InAsSb = 0,
         InPAs = 0, InPSb = 0;
  double c = 0;

  // 19 Doubles: the group-III pairs in order, the group-V pairs in order, c.
  void read(byte_reader& in);
  void write(byte_writer& out) const;
  // The bowing term subtracted from the linear gap.
  double get(const comp& c) const;
  // The same term in parts: each sublattice's pair weights and its sums of the
  // other sublattice's pair parameters, then the term from both parts.
  void III_part(double xAl, double xGa, double xIn, double w[3], double dot[3]) const;
  void V_part(double yP, double yAs, double ySb, double w[3], double dot[3]) const;
  double combine(const double wIII[3], const double dotIII[3], const double wV[3], const double dotV[3]) const;

  // Group-III pair i (0..8) and group-V pair i (0..8) in their orders; nullptr outside.
  double* at_III(int i);
  const double* at_III(int i) const;
  double* at_V(int i);
  const double* at_V(int i) const;

 private:
  static void part(double f0, double f1, double f2, const double (&k)[3][3], double w[3], double dot[3]);
};

class data {
 public:
  prop1 a_prop;    // nm
  prop2 dE_prop;   // eV, and c
  prop1 Eg0_prop;  // eV

  data() { make(); }

  double get_a(const comp& c) const { return a_of(III_of(c), V_of(c)); }
  double get_Eg(const comp& c) const { return Eg_of(III_of(c), V_of(c)); }

  // The model split by sublattice, for callers that vary one sublattice at a time
  // (the solver's finite differences): every quantity that reads only the
  // group-III fractions, or only the group-V ones, is computed once per half.
  // get_a and get_Eg are made of these, so both ways agree bit for bit.
  struct III_half {
    double xAl, xGa, xIn;
    double a[3], Eg0[3];  // prop1 sums
    double w[3], dot[3];  // prop2 part
  };
  struct V_half {
    double yP, yAs, ySb;
    double w[3], dot[3];
  };
  III_half III_of(const comp& c) const {
    III_half h;
    h.xAl = c.xAl(), h.xGa = c.xGa(), h.xIn = c.xIn();
    a_prop.III_sums(h.xAl, h.xGa, h.xIn, h.a);
    Eg0_prop.III_sums(h.xAl, h.xGa, h.xIn, h.Eg0);
    dE_prop.III_part(h.xAl, h.xGa, h.xIn, h.w, h.dot);
    return h;
  }
  V_half V_of(const comp& c) const {
    V_half h;
    h.yP = c.yP(), h.yAs = c.yAs(), h.ySb = c.ySb();
    dE_prop.V_part(h.yP, h.yAs, h.ySb, h.w, h.dot);
    return h;
  }
  double a_of(const III_half& g3, const V_half& g5) const { return prop1::mix(g3.a, g5.yP, g5.yAs, g5.ySb); }
  double Eg_of(const III_half& g3, const V_half& g5) const {
    return prop1::mix(g3.Eg0, g5.yP, g5.yAs, g5.ySb) - dE_prop.combine(g3.w, g3.dot, g5.w, g5.dot);
  }

  // E.g. "Al(0.3000)Ga(0.7000)As" for n = 4.
  std::string get_Formula(const comp& c, int n) const;

  // Factory values of all 37 parameters.
  void make();
  // The store's 296 value bytes; the window block that follows is the window layer's.
  void read(byte_reader& in);
  void write(byte_writer& out) const;

  static constexpr int block_size = 296;
};

// ---- the model's parts, inline: the solver evaluates them many times per step ----

inline void prop1::III_sums(double xAl, double xGa, double xIn, double s[3]) const {
  s[0] = xAl * AlP + xGa * GaP + xIn * InP;
  s[1] = xAl * AlAs + xGa * GaAs + xIn * InAs;
  s[2] = xAl * AlSb + xGa * GaSb + xIn * InSb;
}

inline double prop1::mix(const double s[3], double yP, double yAs, double ySb) {
  return s[0] * yP + s[1] * yAs + ySb * s[2];
}

// One sublattice's part, from its fractions f: the pair weights f0 f1, f1 f2 and
// f0 f2, and for each of three pairs of the other sublattice the sum of f times
// that pair's parameters k[i].
inline void prop2::part(double f0, double f1, double f2, const double (&k)[3][3], double w[3], double dot[3]) {
  w[0] = f0 * f1;
  w[1] = f1 * f2;
  w[2] = f0 * f2;
  for (int i = 0; i < 3; ++i) dot[i] = f0 * k[i][0] + f1 * k[i][1] + f2 * k[i][2];
}

// Group-III fractions Al, Ga, In: weights AlGa, GaIn, AlIn; sums for PAs, AsSb, PSb.
inline void prop2::III_part(double xAl, double xGa, double xIn, double w[3], double dot[3]) const {
  const double k[3][3] = {{AlPAs, GaPAs, InPAs}, {AlAsSb, GaAsSb, InAsSb}, {AlPSb, GaPSb, InPSb}};
  part(xAl, xGa, xIn, k, w, dot);
}

// Group-V fractions P, As, Sb: weights PAs, AsSb, PSb; sums for AlGa, GaIn, AlIn.
inline void prop2::V_part(double yP, double yAs, double ySb, double w[3], double dot[3]) const {
  const double k[3][3] = {{AlGaP, AlGaAs, AlGaSb}, {GaInP, GaInAs, GaInSb}, {AlInP, AlInAs, AlInSb}};
  part(yP, yAs, ySb, k, w, dot);
}

inline double prop2::combine(const double wIII[3], const double dotIII[3], const double wV[3],
                             const double dotV[3]) const {
  const double w[6] = {wIII[0], wIII[1], wIII[2], wV[0], wV[1], wV[2]};
  // Outside 0..1 a weight can turn negative; then the alloy gets no bowing at all.
  for (double wi : w) {
    if (wi < 0) return 0.0;
  }
  const double t[6] = {w[0] * dotV[0], w[1] * dotV[1], w[2] * dotV[2],
                       w[3] * dotIII[0], w[4] * dotIII[1], w[5] * dotIII[2]};

  double plain = 0, wsum = 0, wtsum = 0;
  for (int i = 0; i < 6; ++i) {
    plain += t[i];
    wtsum += w[i] * t[i];
    wsum += w[i];
  }
  const double mean = wsum == 0 ? 0.0 : wtsum / wsum;
  return (1 - c) * plain + c * mean;
}

// The one store of the program, created holding its factory values.
data& data_store();
