// The sweep table: its lines and fields, the markers of failed and restricted
// points, decimals, and the same bytes from one thread and from many.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "solver/par_set.h"
#include "solver/sweep.h"
#include "substrate_guard.h"

namespace {

constexpr int w_col = 0, x_col = 1, Eg_col = 10, wvln_col = 11, a_col = 12, f_col = 13;

struct rows {
  double v[6];
};

// A sweep table with the given targets and end rows, nothing ticked, no header.
sweep::table make_table(std::initializer_list<std::int8_t> fList, std::initializer_list<std::int8_t> fMode,
                        std::int8_t solve_index, rows initial, rows final_point, int nsteps) {
  sweep::table t;
  std::copy(fList.begin(), fList.end(), t.fList);
  std::copy(fMode.begin(), fMode.end(), t.fMode);
  t.solve_index = solve_index;
  std::copy(initial.v, initial.v + 6, t.initial_rows);
  std::copy(final_point.v, final_point.v + 6, t.final_rows);
  t.nsteps = static_cast<std::uint16_t>(nsteps);
  t.header = false;
  t.a_sub = a_sub();
  return t;
}

void tick(sweep::table& t, std::initializer_list<int> cols) {
  for (int k : cols) t.ticked[k] = true;
}

std::string table_text(const sweep::table& t, unsigned threads = 1) {
  std::string s;
  EXPECT_TRUE(sweep::write(t, [&](std::string_view c) { return s.append(c), true; }, threads));
  return s;
}

std::vector<std::string> lines_of(const std::string& s) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t nl; (nl = s.find('\n', start)) != std::string::npos; start = nl + 1)
    out.push_back(s.substr(start, nl - start));
  EXPECT_EQ(start, s.size()) << "text after the last line end";
  return out;
}

// On a GaAs substrate: w and x follow the sweep, y = 1, z = 0, Eg 0.2 -> 3.0 eV and
// a 0.50 -> 0.70 nm, with a given up first. Along the line the points fail, give up
// the lattice constant, and solve all four targets, in runs.
sweep::table mixed_table(int nsteps) {
  return make_table({0, 1, 4, 5}, {0, 0, 0, 0, 0, 0}, 5, {{0, 0, 1, 0, 0.2, 0.50}}, {{1, 1, 1, 0, 3.0, 0.70}},
                    nsteps);
}

// The factory film targets w, x, y, z in their composition modes.
sweep::table composition_table(const double (&i)[4], const double (&f)[4], int nsteps) {
  fpar_set pi, pf;
  pi.set(i[0], i[1], i[2], i[3]);
  pf.set(f[0], f[1], f[2], f[3]);
  sweep::table t = make_table({0, 1, 2, 3}, {0, 0, 0, 0, 0, 0}, 0, {}, {}, nsteps);
  t.set_ends(pi, pf);
  return t;
}

constexpr double GaAs[4] = {0, 1, 1, 0}, InAs[4] = {0, 0, 1, 0}, GaP[4] = {0, 1, 0, 0};

}  // namespace

class Sweep : public SubstrateTest {};

TEST_F(Sweep, GaAsToInAsGoldenLines) {
  sweep::table t = composition_table(GaAs, InAs, 5);
  t.header = true;
  tick(t, {x_col, Eg_col});
  EXPECT_EQ(table_text(t),
            "x\tEg (eV)\n"
            "1.00000\t1.42400\n"
            "0.80000\t1.13736\n"
            "0.60000\t0.88724\n"
            "0.40000\t0.67364\n"
            "0.20000\t0.49656\n"
            "0.00000\t0.35600\n");
}

TEST_F(Sweep, LineCountsAndHeader) {
  struct tc {
    const char* name;
    int nsteps;
    bool header;
    bool tick_x;
    std::vector<std::string> want;
  };
  const tc cases[] = {
      {"factory export: no ticks, header, 10 steps", 10, true, false, std::vector<std::string>(12, "")},
      {"header off starts with point 0", 5, false, true, {"1.00000", "0.80000", "0.60000", "0.40000", "0.20000", "0.00000"}},
      {"0 steps writes the initial point once", 0, true, true, {"x", "1.00000"}},
      {"1 step writes both ends", 1, false, true, {"1.00000", "0.00000"}},
  };
  for (const tc& c : cases) {
    SCOPED_TRACE(c.name);
    sweep::table t = composition_table(GaAs, InAs, c.nsteps);
    t.header = c.header;
    if (c.tick_x) tick(t, {x_col});
    EXPECT_EQ(lines_of(table_text(t)), c.want);
  }
}

TEST_F(Sweep, EqualEndsGiveEqualLines) {
  sweep::table t = composition_table(GaP, GaP, 7);
  for (bool& b : t.ticked) b = true;
  const auto lines = lines_of(table_text(t));
  ASSERT_EQ(lines.size(), 8u);
  for (const std::string& l : lines) EXPECT_EQ(l, lines[0]);
}

TEST_F(Sweep, AllColumnsInOrderWithTheirDecimals) {
  // GaP on GaAs: every quantity, the mismatch negative; GaAs on itself: a mismatch
  // that rounds to zero shows no minus sign.
  sweep::table t = composition_table(GaP, GaAs, 1);
  for (bool& b : t.ticked) b = true;
  t.header = true;
  const auto lines = lines_of(table_text(t));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "w\tx\ty\tz\txAl\txGa\txIn\tyP\tyAs\tySb\tEg (eV)\twvln (nm)\ta (nm)\tf (%)");
  EXPECT_EQ(lines[1], "0.00000\t1.00000\t0.00000\t0.00000\t0.00000\t1.00000\t0.00000\t1.00000\t0.00000\t0.00000\t"
                      "2.78000\t445.986\t0.54512\t-3.70744");
  EXPECT_EQ(lines[2], "0.00000\t1.00000\t1.00000\t0.00000\t0.00000\t1.00000\t0.00000\t0.00000\t1.00000\t0.00000\t"
                      "1.42400\t870.676\t0.56533\t0.00000");

  struct tc {
    const char* name;
    sweep::decimals d;
    const char* want;
  };
  const tc cases[] = {
      {"each kind its own count", {2, 3, 0, 4, 1}, "0.00\t1.00\t1.424\t871\t0.5653\t0.0"},
      {"a count below zero writes no point", {-3, 6, 1, 0, 2}, "0\t1\t1.424000\t870.7\t1\t0.00"},
      // The exact binary values, correctly rounded, to the last of 127 decimals.
      {"counts beyond a double's digits", {16, 40, 127, 16, 40},
       "0.0000000000000812\t0.9999999999999981\t1.4240000000000947455447430911590345203876\t"
       "870.67556179769496793596772477030754089355468750000000000000000000000000000000000000000000000000000000000000"
       "00000000000000000000000\t0.5653300000000002\t0.0000000000000444089209850062616169452667"},
  };
  for (const tc& c : cases) {
    SCOPED_TRACE(c.name);
    sweep::table g = composition_table(GaAs, GaAs, 0);
    tick(g, {w_col, x_col, Eg_col, wvln_col, a_col, f_col});
    g.digits = c.d;
    EXPECT_EQ(table_text(g), std::string(c.want) + "\n");
  }
}

TEST_F(Sweep, MismatchColumnIsOfTheSolvedLatticeConstant) {
  // InAs on GaAs: row 5 is no target; its interpolated value (nonsense here) must not show.
  sweep::table t = composition_table(InAs, InAs, 0);
  t.initial_rows[5] = t.final_rows[5] = 0.9;
  tick(t, {f_col});
  EXPECT_EQ(table_text(t), "6.68658\n");
  t.a_sub = 0.6;  // the export's own a_sub, taken once
  EXPECT_EQ(table_text(t), "0.96395\n");
}

TEST_F(Sweep, MarkersOfFailedAndRestrictedPoints) {
  struct tc {
    const char* name;
    sweep::table t;
    bool tick_some;
    const char* want;
  };
  const tc cases[] = {
      {"gap out of reach gives up Eg", make_table({1, 2, 3, 4}, {0, 0, 0, 0, 0, 0}, 4, {{0, 1, 1, 0, 1.0, 0}}, {{0, 1, 1, 0, 1.0, 0}}, 0),
       true, "0.00000\t1.42400\t*Eg"},
      {"given-up wavelength is named Eg", make_table({1, 2, 3, 4}, {0, 0, 0, 0, 1, 0}, 4, {{0, 1, 1, 0, 1239.842, 0}}, {{0, 1, 1, 0, 1239.842, 0}}, 0),
       true, "0.00000\t1.42400\t*Eg"},
      {"given-up mismatch is named a", make_table({1, 2, 3, 5}, {0, 0, 0, 0, 0, 1}, 5, {{0, 1, 1, 0, 0, 5}}, {{0, 1, 1, 0, 0, 5}}, 0),
       true, "1.00000\t2.67100\t*a"},
      {"given-up xAl is named w", make_table({0, 1, 2, 3}, {1, 0, 0, 0, 0, 0}, 0, {{0.5, 0.4, 1, 0, 0, 0}}, {{0.5, 0.4, 1, 0, 0, 0}}, 0),
       true, "1.00000\t1.11448\t*w"},
      {"no column ticked: the name alone", make_table({1, 2, 3, 4}, {0, 0, 0, 0, 0, 0}, 4, {{0, 1, 1, 0, 1.0, 0}}, {{0, 1, 1, 0, 1.0, 0}}, 0),
       false, "Eg"},
      {"no solution", mixed_table(40), true, "error"},
      {"no solution, no column ticked", mixed_table(40), false, "error"},
  };
  for (const tc& c : cases) {
    SCOPED_TRACE(c.name);
    sweep::table t = c.t;
    t.nsteps = 0;
    if (c.tick_some) tick(t, {w_col, Eg_col});
    EXPECT_EQ(table_text(t), std::string(c.want) + "\n");
  }
}

TEST_F(Sweep, EveryLineDependsOnlyOnItsOwnPoint) {
  // Failed and restricted points, with their changed solve index, must not reach
  // the points after them: each line equals the table of its point alone.
  sweep::table t = mixed_table(40);
  tick(t, {w_col, x_col, Eg_col, a_col, f_col});
  const auto lines = lines_of(table_text(t));
  ASSERT_EQ(lines.size(), 41u);
  int errors = 0, restricted = 0;
  for (int i = 0; i <= 40; ++i) {
    SCOPED_TRACE(i);
    sweep::table one = t;
    one.nsteps = 0;
    const double s = i / 40.0;
    for (int j = 0; j < 6; ++j)
      one.initial_rows[j] = (t.final_rows[j] - t.initial_rows[j]) * s + t.initial_rows[j];
    EXPECT_EQ(lines[i] + "\n", table_text(one));
    errors += lines[i] == "error";
    restricted += lines[i].ends_with("*a");
  }
  // The range holds all three kinds, errors before solved points among them.
  EXPECT_EQ(lines[1], "error");
  EXPECT_GT(errors, 5);
  EXPECT_GT(restricted, 10);
  EXPECT_GT(41 - errors - restricted, 0);
}

TEST_F(Sweep, EveryPointStartsWithTheWindowsSolveIndex) {
  // Point 0 (x = 5) fails with its solve index moved to the gap; point 1 is out of
  // reach and, weighting x least as the window asks, gives up x, not the gap.
  sweep::table t = make_table({1, 2, 3, 4}, {0, 0, 0, 0, 0, 0}, 1, {{0, 5, 1, 0, 1.0, 0}}, {{0, 1, 1, 0, 1.0, 0}}, 1);
  tick(t, {x_col});
  EXPECT_EQ(table_text(t), "error\n0.69380\t*x\n");
}

TEST_F(Sweep, ManyThreadsWriteTheBytesOfOne) {
  for (int nsteps : {0, 1, 5, 63, 64, 65, 129, 1000}) {
    sweep::table t = mixed_table(nsteps);
    t.header = nsteps % 2 == 1;
    for (bool& b : t.ticked) b = true;
    const std::string one = table_text(t, 1);
    for (unsigned threads : {0u, 2u, 3u, 8u, 16u}) {
      SCOPED_TRACE(testing::Message() << nsteps << " steps, " << threads << " threads");
      std::vector<std::size_t> chunk_lines;
      std::string many;
      ASSERT_TRUE(sweep::write(t,
                               [&](std::string_view c) {
                                 EXPECT_TRUE(c.ends_with('\n'));
                                 chunk_lines.push_back(static_cast<std::size_t>(std::count(c.begin(), c.end(), '\n')));
                                 many.append(c);
                                 return true;
                               },
                               threads));
      EXPECT_EQ(many, one);
      // Streamed in chunks, never gathered whole.
      if (nsteps == 1000) {
        EXPECT_LT(*std::max_element(chunk_lines.begin(), chunk_lines.end()), 200u);
      }
    }
  }
}

TEST_F(Sweep, RefusedChunkStopsTheSweep) {
  for (unsigned threads : {1u, 4u}) {
    SCOPED_TRACE(threads);
    sweep::table t = mixed_table(1000);
    t.header = true;
    int calls = 0;
    EXPECT_FALSE(sweep::write(t, [&](std::string_view) { return ++calls < 3; }, threads));
    EXPECT_EQ(calls, 3);
  }
}

TEST_F(Sweep, LatticeMatchedOnInP) {
  // GaInAsP on InP, w = 0, z = 0, mismatch 0 %, 1300 -> 1600 nm: every point solves,
  // with its wavelength and no mismatch.
  use_InP_substrate();
  sweep::table t = make_table({0, 3, 4, 5}, {0, 0, 0, 0, 1, 1}, 4, {{0, 0, 0, 0, 1300, 0}}, {{0, 0, 0, 0, 1600, 0}}, 3);
  tick(t, {wvln_col, f_col});
  EXPECT_EQ(table_text(t, 0), "1300.000\t0.00000\n1400.000\t0.00000\n1500.000\t0.00000\n1600.000\t0.00000\n");
}
