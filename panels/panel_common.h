#pragma once
// Pieces that every window with a target editor shares (the Film, Substrate
// and Export windows) beside their base classes: labels and buttons of their
// layouts, the contextual menu runner (which tests can replace), the solve of
// one layer with its fall-back, the display of a column of six rows, and the
// parameter-set clipboard.

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

#include "solver/par_set.h"

class EditQuant;
class QLabel;
class QPushButton;
class QWidget;

namespace panels {

// A label of the panels' label pair: system font at size 9, black, left-aligned.
QLabel* make_label(QWidget* parent, const QString& text, const QRect& geometry);

// Shows a formula (or "invalid") in the pair's formula label, readable: at
// the largest whole pixel size, from the label's 9 points down to 6 points
// (8 pixels at 96 dpi), at which the whole text fits the label's layout
// width. Where even 6 points do not fit, the label widens to the right as far
// as the window's margin (the label's own distance from the left edge);
// what still does not fit ends in "…" and the whole formula becomes the
// label's tooltip. A formula that fits takes the label back to its layout
// width, with no tooltip.
void set_formula(QLabel* l, const QString& text);

// The whole text of a panel label: the formula also where it is shown cut.
QString label_text(const QLabel* l);

// A push button that is never a default button: Return and Escape belong to
// the value fields.
QPushButton* make_button(QWidget* parent, const QString& text, const QRect& geometry);

// Shows a contextual menu of `entries` ("-" a separator) at global point `at`
// and gives the chosen entry's text, or an empty text. No entries: no menu.
QString run_menu(QWidget* parent, const QStringList& entries, QPoint at);

// Tests replace the menu's interaction: the chooser sees the entries and
// answers the chosen text. Empty restores the real menu.
using menu_chooser = std::function<QString(const QStringList& entries)>;
void set_menu_chooser(menu_chooser chooser);

// Solves `pars` for the four targets. The driver starts from solve_index (the
// target to give up first) and writes back the one it weighted down, and
// `restricted` whether it gave it up. A solution becomes the last good copy
// `last`; a failure quietly takes `last` back. Answers whether it solved.
template <class Set>
bool solve_kept(Set& pars, Set& last, const std::int8_t fList[4], const double fVal[6], const std::int8_t fMode[6],
                std::int8_t& solve_index, bool& restricted) {
  const bool ok = pars.solve(fList, fVal, fMode, solve_index, restricted);
  if (ok)
    last.copy(pars);
  else
    pars.copy(last);
  return ok;
}

// The film layer's mismatch to the substrate as it stands now, in percent.
void measure_mismatch(fpar_set& pars);

// The copy of a set onto the application's clipboard (made by the first copy):
// composition, gap and lattice constant; a film's mismatch does not travel.
void copy_set(const par_set& pars);

// What one column of six rows shows.
struct rows_view {
  const double* fVal;         // six row values in the units of the row modes
  const std::int8_t* fMode;   // six row modes
  const std::int8_t* fList;   // four target rows
  int solve_index;            // the row the solve gave up, when `restricted`
  bool restricted;
  int focused_row;            // the focused field's row, -1 none
  bool select_focused;        // the focused field's whole text is selected
  bool mismatch_row;          // row 5 offers the mismatch beside the lattice constant
};

// Shows the rows in `fields`: yellow targets, the given-up target orange, the
// rest white; decimals by row and mode from the preferences, the focused
// ones in the focused row. A row 4 or 5 in a mode it does not have keeps its
// text and colour.
void show_rows(EditQuant* const fields[6], const rows_view& v);

}  // namespace panels
