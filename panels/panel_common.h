#pragma once
// Pieces the film and substrate windows share: their labels, the colour of a
// row, the formula and gap-type labels, the pop-up choice from a row mode,
// the "Copy As Text" text and the contextual menu runner.

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class QComboBox;
class QLabel;
class QWidget;
class func_select;
class par_set;

namespace panels {

// A label of the panels' label pair: system font at size 9, black, left-aligned.
QLabel* make_label(QWidget* parent, const QString& text, const QRect& geometry);

// Background colour code of row i: 0 computed, 1 target, 2 the target the
// solver had to give up.
int row_colour(int row, const std::int8_t fList[4], int solve_index, bool restricted_solution);

// Formula and gap type of a solved set, or "invalid" and nothing.
void show_labels(const par_set& pars, QLabel* const value_static[2]);

// Chooses item `mode` of the pop-up; a mode it does not offer leaves it as it is.
void choose(QComboBox* popup, int mode);

// The six value fields' texts joined by carriage returns, none after the last.
QString join_fields(const func_select* fs);

// Shows a contextual menu of `entries` ("-" a separator) at global point `at`
// and gives the chosen entry's text, or an empty text. No entries: no menu.
QString run_menu(QWidget* parent, const QStringList& entries, QPoint at);

// Tests replace the menu's interaction: the chooser sees the entries and
// answers the chosen text. Empty restores the real menu.
using menu_chooser = std::function<QString(const QStringList& entries)>;
void set_menu_chooser(menu_chooser chooser);

}  // namespace panels
