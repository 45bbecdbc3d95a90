#include "datawin/data_cells.h"

#include "model/data.h"
#include "model/numfmt.h"

namespace {

// One grid row: the binary of the a and Eg columns, the group-III pair of
// column bx and the group-V pair of column by. Row 3n + m holds group-III
// element m (Al, Ga, In) and group-V element n (P, As, Sb); a pair stands in
// the row of the element it lacks.
struct row_def {
  const char* binary;
  double prop1::* binary_field;
  const char* pair_III;
  double prop2::* pair_III_field;
  const char* pair_V;
  double prop2::* pair_V_field;
};

constexpr row_def grid[data_cells::rows] = {
    {"AlP", &prop1::AlP, "GaInP", &prop2::GaInP, "AlAsSb", &prop2::AlAsSb},
    {"GaP", &prop1::GaP, "AlInP", &prop2::AlInP, "GaAsSb", &prop2::GaAsSb},
    {"InP", &prop1::InP, "AlGaP", &prop2::AlGaP, "InAsSb", &prop2::InAsSb},
    {"AlAs", &prop1::AlAs, "GaInAs", &prop2::GaInAs, "AlPSb", &prop2::AlPSb},
    {"GaAs", &prop1::GaAs, "AlInAs", &prop2::AlInAs, "GaPSb", &prop2::GaPSb},
    {"InAs", &prop1::InAs, "AlGaAs", &prop2::AlGaAs, "InPSb", &prop2::InPSb},
    {"AlSb", &prop1::AlSb, "GaInSb", &prop2::GaInSb, "AlPAs", &prop2::AlPAs},
    {"GaSb", &prop1::GaSb, "AlInSb", &prop2::AlInSb, "GaPAs", &prop2::GaPAs},
    {"InSb", &prop1::InSb, "AlGaSb", &prop2::AlGaSb, "InPAs", &prop2::InPAs},
};

bool in_grid(int row, int col) { return row >= 0 && row < data_cells::rows && col >= 0 && col < data_cells::grid_columns; }

}  // namespace

namespace data_cells {

double* param(data& d, int row, int col) {
  if (col == c_column) return &d.dE_prop.c;
  if (!in_grid(row, col)) return nullptr;
  const row_def& r = grid[row];
  switch (col) {
    case 0: return &(d.a_prop.*r.binary_field);
    case 1: return &(d.Eg0_prop.*r.binary_field);
    case 2: return &(d.dE_prop.*r.pair_III_field);
    default: return &(d.dE_prop.*r.pair_V_field);
  }
}

const double* param(const data& d, int row, int col) { return param(const_cast<data&>(d), row, col); }

std::string name(int row, int col) {
  if (col == c_column) return "c";
  if (!in_grid(row, col)) return {};
  const row_def& r = grid[row];
  return col < 2 ? r.binary : col == 2 ? r.pair_III : r.pair_V;
}

void store(data& d, int row, int col, const std::string& text) {
  if (double* p = param(d, row, col)) *p = parse_number(text);
}

}  // namespace data_cells
