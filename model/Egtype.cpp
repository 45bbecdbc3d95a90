#include "model/Egtype.h"

#include <cmath>

#include "model/byte_stream.h"

namespace {

// v = z*hi + (1 - z)*lo, component by component.
cvtr3 blend(double z, const cvtr3& hi, const cvtr3& lo) {
  cvtr3 v;
  v.set(z * hi.r[0] + (1 - z) * lo.r[0], z * hi.r[1] + (1 - z) * lo.r[1], z * hi.r[2] + (1 - z) * lo.r[2]);
  return v;
}

}  // namespace

bool Egtype::is_Eg_indirect3_sa(const comp& c) const {
  cvtr3 B[8];
  for (int i = 0; i < 8; ++i) B[i] = x_bound[i].get_cvtr3();
  const cvtr3 P = c.get_cvtr3();
  const double z = c.x[3];

  // The boundary surface, as a fan of three triangles around V4 over the
  // polygon V0..V3; the Sb-side and As-side boundaries are blended by z.
  const cvtr3 V0 = B[5];
  const cvtr3 V1 = B[2];
  const cvtr3 V2 = blend(z, B[4], B[3]);
  const cvtr3 V3 = blend(z, B[1], B[0]);
  const cvtr3 V4 = blend(z, B[7], B[6]);

  double S = 0;
  S += get_sangle3(P, V0, V1, V4);
  S += get_sangle3(P, V1, V2, V4);
  S += get_sangle3(P, V2, V3, V4);
  return S < 0;  // NaN gives direct
}

double Egtype::get_sangle3(const cvtr3& p, const cvtr3& a, const cvtr3& b, const cvtr3& c) {
  const cvtr3 r0 = a.subtract(p);
  const cvtr3 r1 = b.subtract(p);
  const cvtr3 r2 = c.subtract(p);

  double m[3][3];
  for (int k = 0; k < 3; ++k) {
    m[k][0] = r0.r[k];
    m[k][1] = r1.r[k];
    m[k][2] = r2.r[k];
  }
  const double N = get_determ3(m);
  const double l0 = r0.get_len(), l1 = r1.get_len(), l2 = r2.get_len();
  const double D = ((l0 * l1 * l2 + l2 * r0.dot(r1)) + l0 * r1.dot(r2)) + l1 * r2.dot(r0);

  if (D != 0) {
    // The two-argument arc tangent keeps the half angle in the right quadrant:
    // the solid angle of a triangle seen from close to it exceeds pi in size,
    // which 2*atan(N/D) would wrap round to the opposite sign.
    return 2 * std::atan2(N, D);
  }
  // D = 0: a point on a vertex makes both N and D zero and contributes pi/2.
  // (A NaN D took the branch above and gives NaN, which reads direct.)
  if (N < 0) return -4 * std::atan(1.0);
  if (N > 0) return 4 * std::atan(1.0);
  return 2 * std::atan(1.0);
}

double Egtype::get_determ3(const double m[3][3]) {
  double s = 0;
  for (int i = 0; i < 3; ++i) {
    const int j = cyc3(i + 1), k = cyc3(i + 2);
    s += m[0][i] * (m[1][j] * m[2][k] - m[2][j] * m[1][k]);
  }
  return s;
}

int Egtype::cyc3(int n) {
  while (n > 2) n -= 3;
  while (n < 0) n += 3;
  return n;
}

void Egtype::make() {
  x_bound[0].set(0.44, 1, 1, 0);
  x_bound[1].set(0.44, 1, 1, 1);
  x_bound[2].set(1, 0.5, 0, 0);
  x_bound[3].set(1, 0.5, 1, 0);
  x_bound[4].set(1, 0.5, 1, 1);
  x_bound[5].set(0, 0.7, 0, 0);
  x_bound[6].set(0, 1, 0.5, 0);
  x_bound[7].set(0, 1, 0.5, 1);
}

void Egtype::read(byte_reader& in) {
  for (comp& b : x_bound) b.read(in);
}

void Egtype::write(byte_writer& out) const {
  for (const comp& b : x_bound) b.write(out);
}

Egtype& Egtype_store() {
  static Egtype store;
  return store;
}
