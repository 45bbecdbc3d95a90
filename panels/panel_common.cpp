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
#include <vector>

#include "app/App.h"
#include "app/Prefs.h"
#include "controls/EditQuant.h"

namespace panels {

namespace {
// The size of the panels' labels; a formula may be drawn smaller to fit.
constexpr int label_point_size = 9;
// Below 6 points (8 pixels at 96 dpi) a formula's digits are no longer read.
constexpr double smallest_formula_points = 6.0;

// A label's width in the layout, which a long formula may widen. A label that
// make_label did not build takes the width it has when first asked.
constexpr char layout_width_key[] = "layout_width";

int layout_width(QLabel* l) {
  const QVariant v = l->property(layout_width_key);
  if (v.isValid()) return v.toInt();
  l->setProperty(layout_width_key, l->width());
  return l->width();
}

// Whole pixels, as text is drawn, never below the smallest readable size.
int smallest_formula_pixels(double dpi) { return static_cast<int>(std::ceil(smallest_formula_points * dpi / 72.0 - 1e-9)); }

// What a formula label keeps of its fit, as a child that goes with it. Every
// commit shows the formula again, changed or not, and measuring text is what
// a fit costs: so a formula is measured once at each size it tries, with
// fonts and metrics kept from one formula to the next, and not at all while
// nothing that decides its fit has changed.
class formula_fit : public QObject {
 public:
  explicit formula_fit(QLabel* l) : QObject(l), narrowest(layout_width(l)) {}

  const int narrowest;  // the layout width

  // The sizes a formula may take in the label's font at `dpi`, from the 9
  // points' down to the smallest readable one, with their metrics.
  struct size {
    QFont font;
    QFontMetricsF metrics;
  };
  std::vector<size> sizes;
  double dpi = 0;

  // What the last fit was made of and what it left in the label. The label's
  // font, width, text and tooltip are compared as they stand, so a change
  // made to them from elsewhere is fitted anew.
  QString whole, shown, tip;
  QFont font;
  int width = -1, frame = -1, widest = -1;

  // The sizes of `label_font` (the label's font at any size) at `dpi`.
  void take_font(QFont label_font, double at_dpi) {
    sizes.clear();
    dpi = at_dpi;
    label_font.setPointSize(label_point_size);
    const int smallest = smallest_formula_pixels(dpi);
    for (int px = QFontInfo(label_font).pixelSize();; label_font.setPointSizeF(--px * 72.0 / dpi)) {
      sizes.push_back({label_font, QFontMetricsF(label_font)});
      if (px <= smallest) break;
    }
  }
};

// The label's fit, or none before its first formula.
formula_fit* fit_of(const QLabel* l) {
  for (QObject* o : l->children())
    if (auto* fit = dynamic_cast<formula_fit*>(o)) return fit;
  return nullptr;
}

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
  formula_fit* found = fit_of(l);
  formula_fit& fit = found ? *found : *new formula_fit(l);
  const double dpi = l->logicalDpiY();
  const int frame = l->width() - l->contentsRect().width();
  // The window's margin on the right is the one the label keeps on the left.
  const int widest = l->parentWidget() ? std::max(fit.narrowest, l->parentWidget()->width() - 2 * l->x()) : fit.narrowest;
  const QFont label_font = l->font();
  const bool same_font = !fit.sizes.empty() && dpi == fit.dpi && label_font == fit.font;
  if (same_font && text == fit.whole && l->width() == fit.width && frame == fit.frame && widest == fit.widest &&
      l->text() == fit.shown && l->toolTip() == fit.tip)
    return;
  if (!same_font) fit.take_font(label_font, dpi);

  // Text is drawn at whole pixel sizes: try each, from the 9 points' down to
  // the smallest readable one, and keep the first at which the whole text fits.
  const int room = fit.narrowest - frame;
  std::size_t i = 0;
  int needs = static_cast<int>(std::ceil(fit.sizes[0].metrics.horizontalAdvance(text)));
  while (needs > room && i + 1 < fit.sizes.size())
    needs = static_cast<int>(std::ceil(fit.sizes[++i].metrics.horizontalAdvance(text)));
  const formula_fit::size& chosen = fit.sizes[i];
  // Only then the room to the right, as much of it as the text needs.
  const int width = std::clamp(needs + frame, fit.narrowest, widest);
  // A text no wider than the room is shown whole, as elidedText would give it.
  const QString shown = needs > width - frame ? chosen.metrics.elidedText(text, Qt::ElideRight, width - frame) : text;
  const QString tip = shown == text ? QString() : text;

  if (chosen.font != label_font) l->setFont(chosen.font);
  if (width != l->width()) l->resize(width, l->height());
  if (tip != l->toolTip()) l->setToolTip(tip);
  if (shown != l->text()) l->setText(shown);
  fit.whole = text;
  fit.shown = shown;
  fit.tip = tip;
  fit.font = l->font();
  fit.width = l->width();
  fit.frame = frame;
  fit.widest = widest;
}

QString label_text(const QLabel* l) {
  const formula_fit* fit = fit_of(l);
  return fit ? fit->whole : l->text();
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
