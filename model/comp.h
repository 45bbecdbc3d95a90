#pragma once
// The composition of one (Al,Ga,In)(P,As,Sb) alloy: w, x, y, z.
//
// x is the Al+Ga share of group III and w the Al share within it; y is the
// As+Sb share of group V and z the Sb share within it. Values are held as they
// are (never clamped); check() tells whether they lie in range. A new comp is
// (0, 0, 0, 0), which is InP.
//
// Element fractions are always computed in the same forms (a product of two
// factors, a subtraction from 1) so every part of the program agrees on them
// bit for bit: xAl = x*w, xGa = x*(1-w), xIn = 1-x, yP = 1-y, yAs = y*(1-z),
// ySb = y*z.

#include <cstdint>

#include "model/cvtr3.h"

class byte_reader;
class byte_writer;

class comp {
 public:
  double x[4]{};  // w, x, y, z

  // 32 bytes: w, x, y, z as big-endian Doubles.
  void read(byte_reader& in);
  void write(byte_writer& out) const;

  // True when every variable lies in -1e-5..1.00001 (bounds inclusive; NaN passes).
  bool check() const;
  void set(double w, double x, double y, double z);

  // (xGa, xAl, y): z is not part of the point.
  cvtr3 get_cvtr3() const;

  // v[0..3] = xAl, xGa, yAs, ySb.
  void set_xVals(double* v) const;
  // Sets w, x, y, z from four row values v[0..3], each a composition variable
  // (mode 0) or the row's element fraction (any other mode m[i]).
  void get_xVals(const double* v, const std::int8_t* m);
  // v[0..5] = xAl, xGa, xIn, yP, yAs, ySb.
  void set_compVals(double* v) const;

  double xAl() const { return x[1] * x[0]; }
  double xGa() const { return x[1] * (1.0 - x[0]); }
  double xIn() const { return 1.0 - x[1]; }
  double yP() const { return 1.0 - x[2]; }
  double yAs() const { return x[2] * (1.0 - x[3]); }
  double ySb() const { return x[2] * x[3]; }
};
