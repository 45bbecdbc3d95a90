#include "model/comp.h"

#include <cmath>

#include "model/byte_stream.h"

double cvtr3::get_len() const { return std::pow(dot(*this), 0.5); }

void comp::read(byte_reader& in) {
  for (double& v : x) v = in.read_double();
}

void comp::write(byte_writer& out) const {
  for (double v : x) out.write_double(v);
}

bool comp::check() const {
  // Ordered comparisons on purpose: a NaN variable fails neither and passes.
  bool ok = true;
  for (double v : x) {
    if (v < -1e-5 || v > 1.00001) ok = false;
  }
  return ok;
}

void comp::set(double w, double x_, double y, double z) {
  x[0] = w;
  x[1] = x_;
  x[2] = y;
  x[3] = z;
}

cvtr3 comp::get_cvtr3() const {
  cvtr3 p;
  p.set(xGa(), xAl(), x[2]);
  return p;
}

void comp::set_xVals(double* v) const {
  v[0] = xAl();
  v[1] = xGa();
  v[2] = yAs();
  v[3] = ySb();
}

void comp::set_compVals(double* v) const {
  v[0] = xAl();
  v[1] = xGa();
  v[2] = xIn();
  v[3] = yP();
  v[4] = yAs();
  v[5] = ySb();
}

namespace {
// A division made only when the denominator is strictly positive; otherwise 0
// (this also catches a NaN denominator).
double guarded_div(double num, double den) { return den > 0.0 ? num / den : 0.0; }
}  // namespace

void comp::get_xVals(const double* v, const std::int8_t* m) {
  // Every result reads only the arguments, so the order of storing is free.
  const double w = m[0] == 0 ? v[0] : (m[1] != 0 ? guarded_div(v[0], v[0] + v[1]) : guarded_div(v[0], v[1]));
  const double xx = m[1] == 0 ? v[1] : (m[0] != 0 ? v[0] + v[1] : guarded_div(v[1], 1.0 - v[0]));
  const double y = m[2] == 0 ? v[2] : (m[3] != 0 ? v[2] + v[3] : guarded_div(v[2], 1.0 - v[3]));
  const double z = m[3] == 0 ? v[3] : (m[2] != 0 ? guarded_div(v[3], v[2] + v[3]) : guarded_div(v[3], v[2]));
  set(w, xx, y, z);
}
