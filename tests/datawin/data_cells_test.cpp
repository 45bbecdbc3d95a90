// The Data window's grid: which parameter each cell stores, how typed text
// is read, and the decimals the grid shows.

#include <QLabel>
#include <cmath>
#include <string>

#include "app/App.h"
#include "app/Prefs.h"
#include "data_test_util.h"
#include "model/numfmt.h"

using namespace datatest;

namespace {

// The 37 parameters in the order of the store's state-file block: the nine
// lattice constants, the nine gaps, the group-III pairs, the group-V pairs, c.
const char* const block_names[37] = {
    "AlP",    "GaP",    "InP",    "AlAs",   "GaAs",   "InAs",   "AlSb",   "GaSb",   "InSb",    // a
    "AlP",    "GaP",    "InP",    "AlAs",   "GaAs",   "InAs",   "AlSb",   "GaSb",   "InSb",    // Eg
    "GaInP",  "AlInP",  "AlGaP",  "GaInAs", "AlInAs", "AlGaAs", "GaInSb", "AlInSb", "AlGaSb",  // bx
    "AlAsSb", "GaAsSb", "InAsSb", "AlPSb",  "GaPSb",  "InPSb",  "AlPAs",  "GaPAs",  "InPAs",   // by
    "c"};

// Distinct values that no text below stores.
std::vector<double> distinct_values() {
  std::vector<double> v;
  for (int k = 0; k < 37; ++k) v.push_back(1000.0 + k);
  return v;
}

using data_grid = data_fixture;

}  // namespace

// Each cell's row label names the parameter the cell stores, and storing
// into the cell changes that parameter and no other: block value k belongs
// to column k / 9 and row k % 9 (c: column 4).
TEST_F(data_grid, every_cell_is_labelled_by_and_stores_its_own_parameter) {
  start_program();
  for (int k = 0; k < 37; ++k) {
    const int row = k == 36 ? 0 : k % 9, col = k / 9;
    const std::string name = block_names[k];
    SCOPED_TRACE("cell (" + std::to_string(row) + ", " + std::to_string(col) + ") " + name);
    EXPECT_EQ(dw().row_label(row, col)->text().toStdString(), name + ":");

    set_block_values(distinct_values());
    dw().get_value(row, col, "-7.25");
    std::vector<double> expected = distinct_values();
    expected[k] = -7.25;
    EXPECT_EQ(block_values(), expected);
  }
  // The gap and lattice columns share the binaries' labels at the left.
  EXPECT_EQ(dw().row_label(4, 0), dw().row_label(4, 1));
}

TEST_F(data_grid, named_parameters_of_sample_cells) {
  start_program();
  struct sample {
    const char* name;
    int row, col;
    const char* text;
    const double* param;
  };
  data& d = data_store();
  const sample samples[] = {
      {"GaAs lattice constant", 4, 0, "0.5653", &d.a_prop.GaAs},
      {"GaAs gap", 4, 1, "1.424", &d.Eg0_prop.GaAs},
      {"GaInAs bowing", 3, 2, "0.477", &d.dE_prop.GaInAs},
      {"AlPSb bowing", 3, 3, "3.56", &d.dE_prop.AlPSb},
      {"AlAsSb bowing", 0, 3, "0.8", &d.dE_prop.AlAsSb},
  };
  for (const sample& s : samples) {
    set_block_values(distinct_values());
    dw().get_value(s.row, s.col, s.text);
    EXPECT_EQ(*s.param, parse_number(s.text)) << s.name;
  }
}

TEST_F(data_grid, typed_text_is_read_leniently) {
  start_program();
  struct reading {
    const char* name;
    const char* text;
    double value;
  };
  const reading readings[] = {
      {"empty", "", 0},
      {"letters alone", "abc", 0},
      {"number and a unit", "0.5653 nm", 0.5653},
      {"number and letters", "1.5eV", 1.5},
      {"negative gap", "-2.25", -2.25},
      {"exponent", "5e-1", 0.5},
      {"decimal comma stops the number", "1,5", 1},
      {"not a number", "nan", 0},
      {"infinity", "inf", 0},
      {"beyond a double", "1e999", 0},
  };
  for (const reading& r : readings) {
    data_store().Eg0_prop.InP = 99;
    dw().get_value(2, 1, r.text);
    EXPECT_EQ(data_store().Eg0_prop.InP, r.value) << r.name;
  }
}

TEST_F(data_grid, cells_outside_the_grid_store_nothing_and_c_ignores_the_row) {
  start_program();
  const std::vector<double> before = distinct_values();
  const struct {
    const char* name;
    int row, col;
  } outside[] = {{"row 9", 9, 0}, {"row -1", -1, 3}, {"column 5", 0, 5}, {"column -1", 0, -1}};
  for (const auto& o : outside) {
    set_block_values(before);
    dw().get_value(o.row, o.col, "5");
    EXPECT_EQ(block_values(), before) << o.name;
  }
  for (int row : {0, 7, -1}) {
    set_block_values(before);
    dw().get_value(row, 4, "0.3");
    EXPECT_EQ(data_store().dE_prop.c, 0.3) << "row " << row;
    dw().get_value_c("0.4");
    EXPECT_EQ(data_store().dE_prop.c, 0.4);
  }
}

// With the factory counts: 4 decimals (5 focused) in a, Eg, bx and by; 2 (3) in c.
TEST_F(data_grid, only_the_cell_being_edited_shows_its_focused_decimals) {
  show_data();
  struct focus_case {
    const char* name;
    int row, col;  // the cell clicked; col -1: a press on the background
  };
  const focus_case cases[] = {
      {"no cell", -1, -1}, {"GaInAs bowing", 3, 2}, {"AlP lattice constant", 0, 0},
      {"InSb gap", 8, 1},  {"InPAs bowing", 8, 3},  {"c", 0, 4},
  };
  for (const focus_case& c : cases) {
    if (c.col < 0)
      click_background();
    else
      click(dw().value_edit(c.row, c.col));
    EXPECT_EQ(dw().focused_index, c.col < 0 ? -1 : c.row) << c.name;
    EXPECT_EQ(dw().focused_col, c.col) << c.name;
    for (int col = 0; col <= 4; ++col) {
      for (int row = 0; row < (col == 4 ? 1 : 9); ++row) {
        const bool focused = col == c.col && row == c.row;
        const int normal = col == 4 ? 2 : 4;
        EXPECT_EQ(decimals(dw().value_edit(row, col)), normal + (focused ? 1 : 0))
            << c.name << ": field (" << row << ", " << col << ")";
        EXPECT_EQ(dw().value_edit(row, col)->back_color(), QColor(Qt::white));
      }
    }
  }
  EXPECT_EQ(dw().value_editc()->text(), "0.200") << "the factory blend, focused";
}

// A decimal commit in the Preferences window redraws the grid, also while
// the Data window is hidden: the gap's counts serve the bowing columns too.
TEST_F(data_grid, preference_commits_redraw_the_grid) {
  start_program();
  dw().draw();  // the grid as a hidden window holds it
  struct pref_case {
    const char* name;
    int field;  // Preferences field: 2 dig_Eg, 6 dig_a, 10 dig_c, 0 dig_comp
    const char* count;
    int a, Eg, bx, by, c;  // decimals then shown
  };
  const pref_case cases[] = {
      {"gap count", 2, "1", 4, 1, 1, 1, 2},
      {"lattice count", 6, "6", 6, 1, 1, 1, 2},
      {"blend count", 10, "0", 6, 1, 1, 1, 0},
      {"composition count changes nothing here", 0, "7", 6, 1, 1, 1, 0},
  };
  paneltest::activate(Prefs());
  for (const pref_case& c : cases) {
    paneltest::type_into(Prefs().value_edit(c.field), c.count);
    const int shown[5] = {c.a, c.Eg, c.bx, c.by, c.c};
    for (int col = 0; col <= 4; ++col)
      EXPECT_EQ(decimals(dw().value_edit(col == 4 ? 0 : 5, col)), shown[col]) << c.name << ", column " << col;
  }
  EXPECT_FALSE(dw().isVisible());
  EXPECT_EQ(dw().value_editc()->text(), "0") << "no point for no decimals";
}
