#include "panels/panel_common.h"

#include <QAction>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <memory>

#include "app/App.h"
#include "app/Prefs.h"
#include "controls/EditQuant.h"

namespace panels {

namespace {
// The size of the panels' labels; a formula may be drawn smaller to fit.
constexpr int label_point_size = 9;
// Below 6 points (8 pixels at 96 dpi) a formula's digits are no longer read.
constexpr double smallest_formula_points = 6.0;

// What a formula label keeps beside its text: its width in the layout, which
// a long formula may widen, and the whole formula, which it may show cut.
constexpr char layout_width_key[] = "layout_width";
constexpr char whole_text_key[] = "whole_text";

int layout_width(QLabel* l) {
  const QVariant v = l->property(layout_width_key);
  if (v.isValid()) return v.toInt();
  l->setProperty(layout_width_key, l->width());
  return l->width();
}

// Whole pixels, as text is drawn, never below the smallest readable size.
int smallest_formula_pixels(double dpi) { return static_cast<int>(std::ceil(smallest_formula_points * dpi / 72.0 - 1e-9)); }

menu_chooser& chooser() {
  static menu_chooser c;
  return c;
}

// Background colour code of a row: 0 computed, 1 target, 2 the target the
// solver had to give up.
int row_colour(int row, const std::int8_t fList[4], int solve_index, bool restricted_solution) {
  if (!is_func(row, fList)) return 0;
  return (row == solve_index && restricted_solution) ? 2 : 1;
}

// Normal and focused decimals of a row in its mode. Rows 0..3 are
// compositions; row 4 is the gap (0) or wavelength (1); row 5 the lattice
// constant, or with a mismatch row the lattice constant (0) or mismatch (1).
// False: a mode the row does not have, whose field is left as it is.
bool row_digits(int row, int mode, bool mismatch_row, int& dig, int& foc) {
  const Prefs_window& p = Prefs();
  dig = p.dig_comp;
  foc = p.foc_dig_comp;
  if (row < 4) return true;
  if (row == 5 && !mismatch_row) {
    dig = p.dig_a;
    foc = p.foc_dig_a;
    return true;
  }
  if (mode != 0 && mode != 1) return false;
  const bool second = mode == 1;
  if (row == 4) {
    dig = second ? p.dig_wvln : p.dig_Eg;
    foc = second ? p.foc_dig_wvln : p.foc_dig_Eg;
  } else {
    dig = second ? p.dig_f : p.dig_a;
    foc = second ? p.foc_dig_f : p.foc_dig_a;
  }
  return true;
}
}  // namespace

QLabel* make_label(QWidget* parent, const QString& text, const QRect& geometry) {
  auto* l = new QLabel(text, parent);
  QFont f = l->font();
  f.setPointSize(label_point_size);
  l->setFont(f);
  l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  QPalette pal = l->palette();
  pal.setColor(QPalette::WindowText, Qt::black);
  l->setPalette(pal);
  l->setGeometry(geometry);
  l->setProperty(layout_width_key, geometry.width());
  return l;
}

void set_formula(QLabel* l, const QString& text) {
  const double dpi = l->logicalDpiY();
  const int frame = l->width() - l->contentsRect().width();
  const int narrowest = layout_width(l);
  // The window's margin on the right is the one the label keeps on the left.
  const int widest = l->parentWidget() ? std::max(narrowest, l->parentWidget()->width() - 2 * l->x()) : narrowest;
  QFont f = l->font();
  f.setPointSize(label_point_size);
  auto needs = [&text](const QFont& font) { return static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text))); };

  // Text is drawn at whole pixel sizes: try each, from the 9 points' down to
  // the smallest readable one, and keep the first at which the whole text fits.
  int px = QFontInfo(f).pixelSize();
  const int smallest = smallest_formula_pixels(dpi);
  while (px > smallest && needs(f) > narrowest - frame) f.setPointSizeF(--px * 72.0 / dpi);
  // Only then the room to the right, as much of it as the text needs.
  const int width = std::clamp(needs(f) + frame, narrowest, widest);
  const QString shown = QFontMetricsF(f).elidedText(text, Qt::ElideRight, width - frame);

  if (f != l->font()) l->setFont(f);
  if (width != l->width()) l->resize(width, l->height());
  l->setProperty(whole_text_key, text);
  l->setToolTip(shown == text ? QString() : text);
  l->setText(shown);
}

QString label_text(const QLabel* l) {
  const QVariant whole = l->property(whole_text_key);
  return whole.isValid() ? whole.toString() : l->text();
}

QPushButton* make_button(QWidget* parent, const QString& text, const QRect& geometry) {
  auto* b = new QPushButton(text, parent);
  b->setGeometry(geometry);
  b->setAutoDefault(false);
  b->setDefault(false);
  return b;
}

QString run_menu(QWidget* parent, const QStringList& entries, QPoint at) {
  if (entries.isEmpty()) return {};
  if (chooser()) return chooser()(entries);
  QMenu menu(parent);
  for (int i = 0; i < entries.size(); ++i) {
    if (entries[i] == "-") {
      menu.addSeparator();
    } else {
      // The entry is handed back by its place, not by the action's text,
      // which a platform theme may decorate with an accelerator.
      menu.addAction(entries[i])->setData(i);
    }
  }
  const QAction* chosen = menu.exec(at);
  if (!chosen) return {};
  const int i = chosen->data().toInt();
  return (i >= 0 && i < entries.size()) ? entries[i] : QString();
}

void set_menu_chooser(menu_chooser c) { chooser() = std::move(c); }

void measure_mismatch(fpar_set& pars) { pars.f = 100.0 * (1.0 - a_sub() / pars.a); }

void copy_set(const par_set& pars) {
  if (!app().pars_c) app().pars_c = std::make_unique<par_set>();
  app().pars_c->copy(pars);
}

void show_rows(EditQuant* const fields[6], const rows_view& v) {
  for (int i = 0; i < 6; ++i) {
    EditQuant* field = fields[i];
    const bool focused = i == v.focused_row;
    const int colour = row_colour(i, v.fList, v.solve_index, v.restricted);
    int dig = 0, foc = 0;
    if (row_digits(i, v.fMode[i], v.mismatch_row, dig, foc)) app().show_value(v.fVal[i], field, focused, colour, dig, foc);
    if (focused && v.select_focused) field->selectAll();
  }
}

}  // namespace panels
