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

  // Group-III pair i (0..8) and group-V pair i (0..8) in their orders; nullptr outside.
  double* at_III(int i);
  const double* at_III(int i) const;
  double* at_V(int i);
  const double* at_V(int i) const;
};

class data {
 public:
  prop1 a_prop;    // nm
  prop2 dE_prop;   // eV, and c
  prop1 Eg0_prop;  // eV

  data() { make(); }

  double get_a(const comp& c) const { return a_prop.get(c); }
  double get_Eg(const comp& c) const { return Eg0_prop.get(c) - dE_prop.get(c); }
  // E.g. "Al(0.3000)Ga(0.7000)As" for n = 4.
  std::string get_Formula(const comp& c, int n) const;

  // Factory values of all 37 parameters.
  void make();
  // The store's 296 value bytes; the window block that follows is the window layer's.
  void read(byte_reader& in);
  void write(byte_writer& out) const;

  static constexpr int block_size = 296;
};

// The one store of the program, created holding its factory values.
data& data_store();
