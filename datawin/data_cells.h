#pragma once
// The Data window's cell map: which parameter of the store a grid cell
// stands for, and the name that labels the cell's row. Both come from the
// one table in data_cells.cpp, so a row label can never name a parameter
// other than the one its cell stores.
//
// A cell is (row, column): column 0 the lattice constants (nm), 1 the band
// gaps (eV), 2 the group-III pair bowing parameters (eV), 3 the group-V pair
// bowing parameters (eV), each with rows 0..8; column 4 the blend c, whose
// row is never looked at.

#include <string>

class data;

namespace data_cells {

inline constexpr int rows = 9;
inline constexpr int grid_columns = 4;  // a, Eg, bx, by
inline constexpr int c_column = 4;

// The parameter of cell (row, col) in `d`; nullptr for a cell that does not exist.
double* param(data& d, int row, int col);
const double* param(const data& d, int row, int col);

// The parameter's name, e.g. "GaAs" for (4, 0) and (4, 1), "GaInAs" for
// (3, 2), "c" for column 4; empty for a cell that does not exist.
std::string name(int row, int col);

// The leniently read number of `text` (0 when it begins with none or reads
// as no finite number) into cell (row, col); a cell that does not exist
// stores nothing.
void store(data& d, int row, int col, const std::string& text);

}  // namespace data_cells
