#pragma once
// A vector of three Doubles: the point (xGa, xAl, y) of a composition in the
// geometry of the indirect-gap test.

struct cvtr3 {
  double r[3]{};

  void set(double a, double b, double c) {
    r[0] = a;
    r[1] = b;
    r[2] = c;
  }
  // Accumulated from 0 in index order, so the result is reproducible.
  double dot(const cvtr3& o) const {
    double s = 0.0;
    s += r[0] * o.r[0];
    s += r[1] * o.r[1];
    s += r[2] * o.r[2];
    return s;
  }
  void copy(const cvtr3& o) {
    r[0] = o.r[0];
    r[1] = o.r[1];
    r[2] = o.r[2];
  }
  cvtr3 subtract(const cvtr3& o) const {
    cvtr3 d;
    d.set(r[0] - o.r[0], r[1] - o.r[1], r[2] - o.r[2]);
    return d;
  }
  double get_len() const;
};
