// Parameter sets: construction, conversions to and from a panel's rows, copies,
// the export quantities and the composition record.
#include <gtest/gtest.h>

#include <cmath>

#include "model/byte_stream.h"
#include "model/data.h"
#include "solver/par_set.h"
#include "substrate_guard.h"

namespace {
// Mode 0 takes a row as the plain value: composition variable, gap or lattice constant. Mode 1
// takes the converted one: element fraction, wavelength or mismatch.
constexpr std::int8_t all0[6] = {0, 0, 0, 0, 0, 0};
constexpr std::int8_t all1[6] = {1, 1, 1, 1, 1, 1};
}  // namespace

class ParSet : public SubstrateTest {};

// The constructor's Eg and a are fixed defaults, not derived from the zero composition; set()
// replaces them with model values but leaves the flags alone.
TEST_F(ParSet, NewSetAndSet) {
  fpar_set p;
  for (double v : p.wxyz.x) EXPECT_EQ(v, 0);
  EXPECT_EQ(p.Eg, 1.4);
  EXPECT_EQ(p.a, 0.55);
  EXPECT_TRUE(p.is_indirect);
  EXPECT_FALSE(p.is_valid);
  EXPECT_EQ(p.f, 0);
  p.set(0, 0, 0, 0);
  EXPECT_EQ(p.Eg, 1.35);
  EXPECT_EQ(p.a, 0.58686);
  EXPECT_TRUE(p.is_indirect);
  EXPECT_FALSE(p.is_valid);
}

TEST_F(ParSet, RowValuesFollowTheModes) {
  par_set p;
  p.set(0, 1, 1, 0);
  double v[6] = {9, 9, 9, 9, 9, 9};
  p.set_fVals(v, all1);
  const double want[6] = {0, 1, 1, 0, 1239.842 / p.Eg, p.a};  // row 5 of a par_set is always a
  for (int i = 0; i < 6; ++i) EXPECT_EQ(v[i], want[i]) << i;

  fpar_set f;
  f.set(0.25, 0.75, 0.5, 0.25);
  f.f = 0.3;
  f.set_fVals(v, all1);
  // Row 0 in mode 1 is w * x = 0.25 * 0.75, and row 3 is z * y = 0.25 * 0.5.
  EXPECT_EQ(v[0], 0.1875);
  EXPECT_EQ(v[3], 0.125);
  EXPECT_EQ(v[5], 0.3);
  f.set_fVals(v, all0);
  EXPECT_EQ(v[0], 0.25);
  EXPECT_EQ(v[4], f.Eg);
  EXPECT_EQ(v[5], f.a);

  // A damaged mode leaves its entry as it was, in either class.
  const std::int8_t bad[6] = {2, -1, 5, 7, 3, 4};
  // Each entry has its own value, so both an overwrite and a mix-up between rows would show.
  double keep[6] = {-1, -2, -3, -4, -5, -6};
  f.set_fVals(keep, bad);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(keep[i], -1.0 - i) << i;
  // par_set ignores the mode of row 5 and writes a even here, while the bad mode of row 4 still
  // blocks its entry.
  p.set_fVals(keep, bad);
  EXPECT_EQ(keep[4], -5);
  EXPECT_EQ(keep[5], p.a);
}

TEST_F(ParSet, FromRowValues) {
  use_InP_substrate();
  const double as = a_sub();
  EXPECT_EQ(as, 0.58686);
  fpar_set f;
  // Starting f and a at 7 proves that get_fVals writes both.
  f.f = 7;
  f.a = 7;
  // The fractions invert to x = 0.1875 + 0.5625 = 0.75 and w = 0.1875 / 0.75 = 0.25, then y =
  // 0.375 + 0.125 = 0.5 and z = 0.125 / 0.5 = 0.25.
  const double v_f0[6] = {0.1875, 0.5625, 0.375, 0.125, 123, 0};
  f.get_fVals(v_f0, all1);
  EXPECT_DOUBLE_EQ(f.wxyz.x[0], 0.25);
  EXPECT_DOUBLE_EQ(f.wxyz.x[1], 0.75);
  EXPECT_DOUBLE_EQ(f.wxyz.x[2], 0.5);
  EXPECT_DOUBLE_EQ(f.wxyz.x[3], 0.25);
  EXPECT_EQ(f.a, as);  // mismatch 0
  EXPECT_EQ(f.f, 0);

  const double v_a[6] = {0, 0.5, 1, 0, 0, as};
  f.get_fVals(v_a, all0);
  EXPECT_EQ(f.f, 0);
  EXPECT_EQ(f.a, as);

  // Mismatch 100 gives an infinite lattice constant; lattice 0 gives f = -inf.
  const double v_100[6] = {0, 0, 0, 0, 0, 100};
  // Both limits fit a percentage relative to the layer's own constant, a = a_sub / (1 - f / 100),
  // where f = 100 makes the divisor zero.
  f.get_fVals(v_100, all1);
  EXPECT_TRUE(std::isinf(f.a));
  const double v_0[6] = {0, 0, 0, 0, 0, 0};
  f.get_fVals(v_0, all0);
  EXPECT_EQ(f.f, -INFINITY);

  // A damaged row-5 mode leaves a and f.
  f.a = 0.6;
  f.f = 1.5;
  const std::int8_t bad[6] = {0, 0, 0, 0, 0, 3};
  f.get_fVals(v_a, bad);
  EXPECT_EQ(f.a, 0.6);
  EXPECT_EQ(f.f, 1.5);
}

TEST_F(ParSet, CopiesKeepFlagsAndChooseTheMismatch) {
  fpar_set src;
  src.set(0.1, 0.2, 0.3, 0.4);
  src.f = 12.5;
  // Both flags are set opposite to the defaults of dst, so copying either would be noticed.
  src.is_indirect = false;
  src.is_valid = true;

  fpar_set dst;  // flags True, False
  dst.copy(src);
  EXPECT_EQ(dst.f, 12.5);  // taken over even if it no longer matches the substrate
  EXPECT_TRUE(dst.is_indirect);
  EXPECT_FALSE(dst.is_valid);
  src.wxyz.x[0] = 0.9;
  EXPECT_EQ(dst.wxyz.x[0], 0.1);

  fpar_set keep;
  keep.f = 3;
  // The cast selects the base overload, which knows nothing of f.
  keep.copy(static_cast<const par_set&>(src));  // the inherited one leaves f
  EXPECT_EQ(keep.f, 3);
  EXPECT_EQ(keep.Eg, src.Eg);

  par_set clip;
  clip.set(0, 0, 0, 0);  // InP
  fpar_set film;
  // This overload computes f from the copied a and the given substrate constant: equal gives 0,
  // and a larger a gives a positive mismatch.
  film.copy(clip, 0.58686);
  EXPECT_EQ(film.f, 0);
  clip.a = 0.6;
  film.copy(clip, 0.58686);
  EXPECT_GT(film.f, 0);
  clip.a = 0;
  film.copy(clip, 0.58686);
  EXPECT_EQ(film.f, -INFINITY);
}

TEST_F(ParSet, ExportQuantities) {
  fpar_set f;
  f.set(0.25, 0.75, 0.5, 0.25);
  f.f = -0.5;
  double g[14];
  f.set_gVals(g);
  // Entries 4 to 6 (0.1875, 0.5625, 0.25) and 7 to 9 (0.5, 0.375, 0.125) each sum to 1, being the
  // element fractions of the two sublattices.
  const double want[14] = {0.25, 0.75, 0.5, 0.25, 0.1875, 0.5625, 0.25, 0.5, 0.375, 0.125,
                           f.Eg, 1239.842 / f.Eg, f.a, -0.5};
  for (int i = 0; i < 14; ++i) EXPECT_EQ(g[i], want[i]) << i;
  EXPECT_EQ(g[11], 1239.842 / g[10]);
}

TEST_F(ParSet, CompositionRecordRoundTrip) {
  fpar_set p;
  p.set(0.1, 1.0 / 3, -0.25, 1.5);
  byte_writer w;
  p.write(w);
  // Four doubles of 8 bytes: only the composition is stored. Reading recomputes Eg and a from it
  // and keeps the f and flag already in the object.
  ASSERT_EQ(w.bytes().size(), 32u);

  fpar_set q;
  // Non-default values, so a read that reset them would fail the last two checks.
  q.f = 4;
  q.is_indirect = false;
  byte_reader r(w.bytes());
  q.read(r);
  EXPECT_FALSE(r.failed());
  for (int i = 0; i < 4; ++i) EXPECT_EQ(q.wxyz.x[i], p.wxyz.x[i]);
  EXPECT_EQ(q.Eg, data_store().get_Eg(q.wxyz));
  EXPECT_EQ(q.a, data_store().get_a(q.wxyz));
  EXPECT_EQ(q.f, 4);
  EXPECT_FALSE(q.is_indirect);
}

TEST_F(ParSet, SubstrateIsACoreObjectFetchedAfresh) {
  const par_set& s = substrate_pars();
  EXPECT_EQ(s.wxyz.x[1], 1);
  EXPECT_EQ(s.Eg, 1.424);
  EXPECT_EQ(a_sub(), 0.56533);
  use_InP_substrate();
  EXPECT_EQ(a_sub(), 0.58686);
  // The edit is made without selecting the substrate again, so a cached lattice constant would
  // still return 0.58686.
  data_store().a_prop.InP = 0.6;  // an edited parameter counts at the next use
  EXPECT_EQ(a_sub(), 0.6);
  data_store().make();
}

TEST(IsFunc, FirstFourEntriesOnly) {
  // The 3 sits in the fifth place, outside the four entries searched, so finding it would reveal
  // an overrun.
  const std::int8_t l1[5] = {0, 1, 2, 4, 3};
  EXPECT_TRUE(is_func(4, l1));
  EXPECT_FALSE(is_func(3, l1));
  EXPECT_FALSE(is_func(-1, l1));
  EXPECT_FALSE(is_func(300, l1));
}
