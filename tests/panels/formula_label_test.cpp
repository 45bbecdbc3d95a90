// The formula labels of the Film and Substrate windows as a user reads them:
// never drawn below 8 pixels at 96 dpi, widened up to the window's margin
// when that is not enough, cut with "…" beyond, the whole formula then in the
// tooltip and in the film label's "Copy".

#include <QClipboard>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>
#include <cmath>
#include <functional>

#include "app/Prefs.h"
#include "model/data.h"
#include "panel_test_util.h"

using namespace paneltest;

namespace {

const QChar ellipsis(0x2026);

// Where the layout puts each window's formula label.
QRect layout_place(const panel_window* w) {
  return w == &substrate() ? QRect(20, 225, 220, 18) : QRect(19, 222, 363, 21);
}

// The font size that is 8 pixels at 96 dpi, at the label's dpi.
int smallest_pixels(const QLabel* l) { return static_cast<int>(std::ceil(8.0 * l->logicalDpiY() / 96.0 - 1e-9)); }

int pixels(const QFont& f) { return QFontInfo(f).pixelSize(); }

bool fits(const QLabel* l, const QString& text, const QFont& f) {
  return QFontMetrics(f).horizontalAdvance(text) <= l->contentsRect().width();
}

// Checks what the label of window `w` shows for the formula `whole` and
// answers whether it is cut. The label is read at 8 pixels (96 dpi) or more;
// it stands at its layout place, wider only to the right and only up to the
// window's margin; the shown text fits; a cut text ends in "…", has the
// whole formula as its tooltip and comes only after every smaller size and
// the room up to the margin were used up.
bool expect_readable(const panel_window* w, const QString& whole) {
  const QLabel* l = w->value_static[0];
  const QRect place = layout_place(w);
  // The same margin on the right as on the left; never narrower than the layout.
  const int widest = std::max(place.width(), w->content()->width() - 2 * place.left());
  const QString shown = l->text();
  EXPECT_GE(pixels(l->font()), smallest_pixels(l)) << shown.toStdString();
  EXPECT_EQ(l->pos(), place.topLeft());
  EXPECT_EQ(l->height(), place.height());
  EXPECT_GE(l->width(), place.width());
  EXPECT_LE(l->width(), widest);
  EXPECT_TRUE(fits(l, shown, l->font())) << shown.toStdString() << " in " << l->contentsRect().width();
  EXPECT_EQ(panels::label_text(l), whole);

  const bool cut = shown != whole;
  if (cut) {
    EXPECT_TRUE(shown.endsWith(ellipsis)) << shown.toStdString();
    EXPECT_TRUE(whole.startsWith(shown.chopped(1))) << shown.toStdString();
    EXPECT_EQ(l->toolTip(), whole);
    EXPECT_EQ(pixels(l->font()), smallest_pixels(l)) << "cut while a smaller size was left";
    EXPECT_EQ(l->width(), widest) << "cut while room was left";
  } else {
    EXPECT_EQ(l->toolTip(), "") << "no tooltip repeats a whole formula";
    if (l->width() > place.width()) {
      EXPECT_EQ(pixels(l->font()), smallest_pixels(l)) << "widened while a smaller size would fit";
      EXPECT_GT(QFontMetricsF(l->font()).horizontalAdvance(whole), l->contentsRect().width() - 1)
          << "wider than the text needs";
    } else if (l->font().pointSizeF() < 9.0) {
      QFont larger = l->font();
      larger.setPixelSize(pixels(larger) + 1);
      EXPECT_GT(QFontMetrics(larger).horizontalAdvance(whole), l->contentsRect().width()) << "a pixel larger fits as well";
    }
  }
  return cut;
}

// What a user sees when the pointer rests on the label.
QString hovered_tooltip(QLabel* l) {
  QToolTip::hideText();  // takes a moment
  EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
  const QPoint at(5, 5);
  QHelpEvent e(QEvent::ToolTip, at, l->mapToGlobal(at));
  QApplication::sendEvent(l, &e);
  return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// Types a six-element alloy into the window's composition rows:
// Al(0.15)Ga(0.35)In(0.5) P(0.5)As(0.25)Sb(0.25).
void type_six_elements(panel_window& w, func_select* fs) {
  activate(w);
  // Row 0 last: a click into the focused field would not select its text.
  for (int row : {1, 2, 3, 0}) type_into(fs->value_edit(row), row == 0 ? "0.3" : "0.5");
}

// The composition decimals as a user sets them in the Preferences window.
void set_decimals(int n) {
  activate(Prefs());
  EditQuant* e = Prefs().value_edit(0);
  click(e);
  QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(e, QString::number(n));
  QTest::keyClick(e, Qt::Key_Return);
}

QString formula_of(const par_set& p) { return QString::fromStdString(data_store().get_Formula(p.wxyz, Prefs().dig_comp)); }

}  // namespace

using formula_label = panel_fixture;

// Both windows hold a six-element alloy; the decimals change in the
// Preferences. Where the outcome does not hang on the font's widths, the
// case names it.
TEST_F(formula_label, a_six_element_formula_is_readable_at_every_decimal_count) {
  start_program();
  type_six_elements(substrate(), substrate().fs);
  type_six_elements(film(), film().fs);
  // At the factory decimals first, as the substrate showed it too small to read.
  ASSERT_EQ(Prefs().dig_comp, 4);
  EXPECT_EQ(formula_of(substrate().pars), "Al(0.1500)Ga(0.3500)In(0.5000)P(0.5000)As(0.2500)Sb(0.2500)");
  expect_readable(&substrate(), formula_of(substrate().pars));
  enum outcome { whole, cut, either };
  struct decimals_case {
    const char* name;
    int decimals;
    outcome substrate, film;
  };
  const decimals_case cases[] = {
      {"no decimals", 0, whole, whole},
      {"two decimals", 2, either, whole},
      {"the factory four", 4, either, either},
      {"six", 6, either, either},
      {"nine", 9, cut, either},
      {"twelve", 12, cut, cut},
      {"back to the factory four", 4, either, either},
  };
  for (const decimals_case& c : cases) {
    SCOPED_TRACE(c.name);
    set_decimals(c.decimals);
    ASSERT_EQ(Prefs().dig_comp, c.decimals);
    const std::pair<panel_window*, outcome> windows[] = {{&substrate(), c.substrate}, {&film(), c.film}};
    for (const auto& [w, want] : windows) {
      SCOPED_TRACE(w->windowTitle().toStdString());
      const QString formula = formula_of(w == &film() ? film().pars : substrate().pars);
      ASSERT_TRUE(formula.startsWith("Al(") && formula.contains(")Sb(")) << formula.toStdString();
      const bool is_cut = expect_readable(w, formula);
      if (want != either) {
        EXPECT_EQ(is_cut, want == cut) << formula.toStdString();
      }
    }
    // The film label's Copy gives the whole formula, also where it is cut.
    QApplication::clipboard()->setText("old");
    pick = "Copy";
    context_click(film().value_static[0], QPoint(5, 5));
    EXPECT_EQ(QApplication::clipboard()->text(), formula_of(film().pars));
  }
}

// One label going through a short, a long and an overlong formula and back:
// each step leaves no size, width or tooltip of the one before; a widened
// label meets no control that its layout place does not meet, and the tooltip
// a user sees on hovering is the whole formula where it is cut, none otherwise.
TEST_F(formula_label, a_label_widens_and_cuts_only_while_its_formula_needs_it) {
  start_program();
  const QString f4 = "(0.8888)", f9 = "(0.888888888)";
  struct step {
    const char* name;
    QString text;
  };
  const step steps[] = {
      {"short", "GaAs"},
      {"two elements at nine decimals", "Ga" + f9 + "In" + f9 + "As"},
      {"six elements at four decimals", "Al" + f4 + "Ga" + f4 + "In" + f4 + "P" + f4 + "As" + f4 + "Sb" + f4},
      {"six elements at nine decimals", "Al" + f9 + "Ga" + f9 + "In" + f9 + "P" + f9 + "As" + f9 + "Sb" + f9},
      {"invalid", "invalid"},
      {"six elements at nine decimals again", "Al" + f9 + "Ga" + f9 + "In" + f9 + "P" + f9 + "As" + f9 + "Sb" + f9},
      {"short again", "InP"},
  };
  for (panel_window* w : std::initializer_list<panel_window*>{&substrate(), &film()}) {
    SCOPED_TRACE(w->windowTitle().toStdString());
    activate(*w);
    QLabel* l = w->value_static[0];
    const QRect place = layout_place(w);
    for (const step& s : steps) {
      SCOPED_TRACE(s.name);
      panels::set_formula(l, s.text);
      const bool cut = expect_readable(w, s.text);
      EXPECT_EQ(hovered_tooltip(l), cut ? s.text : QString());
      if (s.text.size() < 8) {
        EXPECT_EQ(l->geometry(), place);
        EXPECT_EQ(l->font().pointSizeF(), 9.0);
      }
      for (const QObject* o : w->content()->children()) {
        const auto* other = qobject_cast<const QWidget*>(o);
        if (!other || other == l || !other->isVisible()) continue;
        EXPECT_EQ(other->geometry().intersects(l->geometry()), other->geometry().intersects(place))
            << other->metaObject()->className() << " at " << other->x() << "," << other->y();
      }
    }
  }
  QToolTip::hideText();
}

// The same formula shown again after something else has changed the label
// or its window is fitted to the label as it is now, not as it was: each
// change is undone by the next fit, or taken into it.
TEST_F(formula_label, the_same_formula_again_is_fitted_to_what_changed_since) {
  start_program();
  const QString f12 = "(0.888888888888)";
  const QString overlong = "Al" + f12 + "Ga" + f12 + "In" + f12 + "P" + f12 + "As" + f12 + "Sb" + f12;
  struct change {
    const char* name;
    std::function<void(panel_window&, QLabel*)> make;
  };
  const change changes[] = {
      {"nothing", [](panel_window&, QLabel*) {}},
      {"the label's font set larger", [](panel_window&, QLabel* l) { l->setFont(QFont(l->font().family(), 14)); }},
      {"the label's font set to the default", [](panel_window&, QLabel* l) { l->setFont(QFont()); }},
      {"the label back at its layout width", [](panel_window& w, QLabel* l) { l->resize(layout_place(&w).size()); }},
      {"the label wider than its window", [](panel_window& w, QLabel* l) { l->resize(w.content()->width(), l->height()); }},
      {"the label's text replaced", [](panel_window&, QLabel* l) { l->setText("GaAs"); }},
      {"the label's tooltip taken away", [](panel_window&, QLabel* l) { l->setToolTip(QString()); }},
      {"the window wider", [](panel_window& w, QLabel*) { w.content()->setFixedWidth(w.content()->width() + 200); }},
      {"the window narrower", [](panel_window& w, QLabel*) { w.content()->setFixedWidth(w.content()->width() - 30); }},
  };
  for (panel_window* w : std::initializer_list<panel_window*>{&substrate(), &film()}) {
    SCOPED_TRACE(w->windowTitle().toStdString());
    activate(*w);
    QLabel* l = w->value_static[0];
    const QSize content_size = w->content()->size();
    for (const change& c : changes) {
      SCOPED_TRACE(c.name);
      panels::set_formula(l, overlong);
      ASSERT_TRUE(expect_readable(w, overlong)) << "the formula is cut before the change";
      c.make(*w, l);
      panels::set_formula(l, overlong);
      expect_readable(w, overlong);
      w->content()->setFixedSize(content_size);
    }
  }
}
