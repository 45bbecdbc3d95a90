#pragma once
// The band-gap-type store: eight boundary compositions on the direct/indirect
// edge of eight ternaries, and the test whether an alloy's gap is indirect.
//
//   0 Al(w)Ga(1-w)As   1 Al(w)Ga(1-w)Sb   2 Al(x)In(1-x)P   3 Al(x)In(1-x)As
//   4 Al(x)In(1-x)Sb   5 Ga(x)In(1-x)P    6 GaP(1-y)As(y)   7 GaP(1-y)Sb(y)

#include "model/comp.h"
#include "model/cvtr3.h"

class byte_reader;
class byte_writer;

class Egtype {
 public:
  comp x_bound[8];

  Egtype() { make(); }

  // True when the alloy's gap is indirect (the solid-angle test).
  bool is_Eg_indirect(const comp& c) const { return is_Eg_indirect3_sa(c); }
  bool is_Eg_indirect3_sa(const comp& c) const;

  // Signed solid angle (radians, -2pi..2pi) of the triangle a, b, c seen from p.
  static double get_sangle3(const cvtr3& p, const cvtr3& a, const cvtr3& b, const cvtr3& c);
  // Determinant of m[0..2][0..2] by cofactor expansion along row 0.
  static double get_determ3(const double m[3][3]);
  // n brought into 0..2 by steps of 3.
  static int cyc3(int n);

  // Factory boundaries.
  void make();
  // The store's 256 value bytes; the window block that follows is the window layer's.
  void read(byte_reader& in);
  void write(byte_writer& out) const;

  static constexpr int block_size = 256;
};

// The one store of the program, created holding its factory boundaries.
Egtype& Egtype_store();
