#pragma once
// sweep: the table of a sweep export. Every point on the straight line from an
// initial to a final point, in the row values of the Export window, is solved
// for the same four targets and becomes one tab-separated line.
//
//   sweep::table t;
//   copy fList, fMode, solve_index, nsteps, header, ticked and the focused decimals;
//   t.set_ends(parsi, parsf);          // the row values, in the units of t.fMode
//   t.a_sub = a_sub();                 // taken once per export
//   bool ok = sweep::write(t, [&](std::string_view chunk) { return file.write(chunk); });
//
// The table: an optional header line of the ticked columns' names, then one line
// per point 0..nsteps (nsteps 0 writes the initial point once): the ticked
// quantities, "error" for a point without solution, and "*name" of a target the
// solver gave up (the name alone when no column is ticked). LF ends every line.
//
// Points do not depend on one another, so worker threads solve them, each with
// a working set of its own, while the calling thread hands the lines to the sink
// in order and in chunks of whole lines; the bytes are those of a one-thread
// sweep. The workers read the material store, the gap-type store and the
// substrate's set: nothing may change those until write returns.

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

class fpar_set;

namespace sweep {

inline constexpr int n_columns = 14;

// The column names, in column order (the header line's texts).
inline constexpr std::array<std::string_view, n_columns> column_names = {
    "w", "x", "y", "z", "xAl", "xGa", "xIn", "yP", "yAs", "ySb", "Eg (eV)", "wvln (nm)", "a (nm)", "f (%)"};

// The name of a given-up target by func_id, whatever the row's mode.
inline constexpr std::array<std::string_view, 6> target_names = {"w", "x", "y", "z", "Eg", "a"};

// Decimal places per kind of column: the focused counts of the preferences.
struct decimals {
  int comp = 5;  // columns 0..9
  int Eg = 5;
  int wvln = 3;
  int a = 5;
  int f = 5;
};

struct table {
  double initial_rows[6] = {};  // the initial point's six row values, in the units of fMode
  double final_rows[6] = {};    // the final point's
  std::int8_t fList[4] = {0, 1, 2, 3};
  std::int8_t fMode[6] = {};
  std::int8_t solve_index = 0;  // handed afresh to every point's solve
  std::uint16_t nsteps = 10;    // intervals: nsteps + 1 point lines
  bool header = true;
  bool ticked[n_columns] = {};
  decimals digits;
  double a_sub = 0;  // nm: the substrate's lattice constant for the "f (%)" column

  // Both rows from the two sets, as the Export window displays them (set_fVals with fMode).
  void set_ends(const fpar_set& initial, const fpar_set& final_point);
};

// Returns false when the sink refused a chunk; nothing is handed to it after that.
using sink = std::function<bool(std::string_view chunk)>;

// Writes the whole table to out. threads: 0 one per core, 1 all on the calling
// thread. Returns true when out took every chunk.
bool write(const table& t, const sink& out, unsigned threads = 0);

}  // namespace sweep
