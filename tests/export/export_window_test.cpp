// The Export and Append windows driven as a user drives them: the Film
// window's Export button, typing points and step counts, the header box, the
// contextual commands, the tick boxes, Quit and restart.

#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>
#include <cmath>
#include <cstring>

#include "app/Prefs.h"
#include "controls/contextRect.h"
#include "export/append_window.h"
#include "export/export_window.h"
#include "export/func_select_export.h"
#include "model/data.h"
#include "model/numfmt.h"
#include "solver/state_file.h"
#include "tests/panels/panel_test_util.h"

using namespace paneltest;

namespace {

QStringList column(const func_select_export* fs, int c) {
  QStringList t;
  for (int r = 0; r < 6; ++r) t << (c == 1 ? fs->value_editi(r) : fs->value_editf(r))->text();
  return t;
}

std::vector<double> composition(const par_set& p) { return {p.wxyz.x, p.wxyz.x + 4}; }

void expect_near(const std::vector<double>& got, const std::vector<double>& want, const char* what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], want[k], 1e-9) << what << " [" << k << "]";
}

class export_fixture : public panel_fixture {
 protected:
  // Starts the program and shows the Export window with the Film window's button.
  export_win& open_export() {
    start_program();
    return show_export();
  }
  export_win& show_export() {
    QTest::mouseClick(film().export_PushButton, Qt::LeftButton);
    export_win& w = export_window();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    return w;
  }
  // A press on the window's background: the field being edited commits.
  static void press_background(export_win& w) { QTest::mouseClick(w.content(), Qt::LeftButton, {}, QPoint(150, 268)); }
  // A contextual click at `at` in the coordinates of `area`'s parent (the editor).
  void context_at(export_win& w, QPoint at_in_editor) {
    context_click(w.content(), w.fs->mapTo(w.content(), at_in_editor));
  }
  // A point inside an area, between the fields of rows 0 and 1.
  static QPoint inside(const contextRect* a) { return a->geometry().topLeft() + QPoint(54, 50); }
};

using export_window_test = export_fixture;

TEST_F(export_window_test, factory_display) {
  export_win& w = open_export();
  const QStringList factory{"0.0000", "1.0000", "1.0000", "0.0000", "1.4240", "0.5653"};
  EXPECT_EQ(column(w.fs, 1), factory);
  EXPECT_EQ(column(w.fs, 2), factory);
  for (int r = 0; r < 6; ++r) {
    EXPECT_EQ(colour_code(w.fs->value_editi(r)), r < 4 ? 1 : 0) << r;
    EXPECT_EQ(colour_code(w.fs->value_editf(r)), r < 4 ? 1 : 0) << r;
  }
  EXPECT_EQ(w.nsteps_edit->text(), "10");
  EXPECT_EQ(w.nsteps, 10);
  EXPECT_TRUE(w.header_CheckBox->isChecked());
  EXPECT_EQ(w.fs->solve_index, 0);
  EXPECT_EQ(w.fs->focused_column, 1);
  EXPECT_EQ(w.fs->focused_index, -1);
  EXPECT_NEAR(w.parsi.f, 0.0, 1e-12);  // on the factory GaAs substrate
  EXPECT_NEAR(w.parsf.f, 0.0, 1e-12);

  // Row 4 as a wavelength: the same point in the new unit, without a solve
  // (a solve would take the stray target of row 1).
  w.fVali[1] = 0.5;
  pick_mode(w.fs->func_mode(4), 1);
  EXPECT_EQ(w.fMode[4], 1);
  EXPECT_EQ(w.fs->value_editi(4)->text(), "870.68");
  EXPECT_EQ(w.fs->value_editf(4)->text(), "870.68");
  EXPECT_NEAR(w.parsi.wxyz.x[1], 1.0, 1e-9);
  EXPECT_EQ(w.fs->value_editi(1)->text(), "1.0000");
}

TEST_F(export_window_test, layout_stands_as_designed) {
  export_win& w = open_export();
  EXPECT_EQ(w.windowTitle(), "Export");
  EXPECT_EQ(w.content()->size(), QSize(410, 309));
  EXPECT_NE(w.menu_bar(), nullptr);
  struct control {
    const char* name;
    QWidget* w;
    QRect geometry;
  };
  const control controls[] = {
      {"fs", w.fs, {17, 16, 380, 216}},
      {"export_button", w.export_button, {303, 274, 80, 20}},
      {"nsteps_edit", w.nsteps_edit, {202, 236, 80, 22}},
      {"StaticText1", w.StaticText1, {121, 236, 69, 20}},
      {"header_CheckBox", w.header_CheckBox, {26, 238, 74, 20}},
      {"append_list", w.append_list, {304, 244, 80, 20}},
      {"ProgressBar1", w.ProgressBar1, {26, 279, 256, 12}},
  };
  for (const control& c : controls) {
    EXPECT_EQ(c.w->parentWidget(), w.content()) << c.name;
    EXPECT_EQ(c.w->geometry(), c.geometry) << c.name;
  }
  EXPECT_EQ(w.export_button->text(), "Export");
  EXPECT_EQ(w.append_list->text(), "Append...");
  EXPECT_EQ(w.StaticText1->text(), "# of steps:");
  EXPECT_TRUE(w.StaticText1->alignment() & Qt::AlignRight);
  EXPECT_EQ(w.header_CheckBox->text(), "header");
  EXPECT_EQ(w.ProgressBar1->maximum(), 1);
  EXPECT_EQ(w.ProgressBar1->value(), 0);
  for (QPushButton* b : {w.export_button, w.append_list}) {
    EXPECT_FALSE(b->isDefault());
    EXPECT_FALSE(b->autoDefault());
  }
  // Tab from the step count: the header box, Append..., Export.
  w.nsteps_edit->setFocus(Qt::OtherFocusReason);
  for (QWidget* next : {static_cast<QWidget*>(w.header_CheckBox), static_cast<QWidget*>(w.append_list),
                        static_cast<QWidget*>(w.export_button)}) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next) << next->metaObject()->className();
  }
}

TEST_F(export_window_test, typed_points_solve_their_own_column) {
  export_win& w = open_export();
  // The initial column solves its point at Return; the final point stays.
  type_into(w.fs->value_editi(1), "0.5");
  EXPECT_NEAR(w.parsi.wxyz.x[1], 0.5, 1e-9);
  EXPECT_NEAR(w.parsf.wxyz.x[1], 1.0, 1e-9);
  EXPECT_EQ(w.fs->value_editi(1)->text(), "0.50000");  // focused decimals, the focus stays
  EXPECT_EQ(w.fs->value_editi(1)->selectedText(), "0.50000");
  // The final column: typed, then left with Tab.
  QTest::mouseClick(w.fs->value_editf(2), Qt::LeftButton, {}, QPoint(50, 11));
  QTest::keyClicks(w.fs->value_editf(2), "0.25");
  QTest::keyClick(w.fs->value_editf(2), Qt::Key_Tab);
  EXPECT_NEAR(w.parsf.wxyz.x[2], 0.25, 1e-9);
  EXPECT_EQ(w.fs->value_editf(2)->text(), "0.2500");
  EXPECT_EQ(QApplication::focusWidget(), w.fs->value_editf(3));
  // Both mismatches follow the substrate.
  for (const fpar_set* p : {&w.parsi, &w.parsf}) EXPECT_NEAR(p->f, 100.0 * (1.0 - a_sub() / p->a), 1e-12);
  // A letter: typed in the initial column, read leniently at the commit.
  type_into(w.fs->value_editi(3), "0.1z");
  EXPECT_NEAR(w.parsi.wxyz.x[3], 0.1, 1e-9);
}

TEST_F(export_window_test, only_the_final_point_gives_up_its_gap_in_orange) {
  export_win& w = open_export();
  drag_marker(w.fs->Selector1(), 0, 1);  // pushes all four: x, y, z and the gap
  EXPECT_EQ(std::vector<int>(w.fList, w.fList + 4), (std::vector<int>{1, 2, 3, 4}));
  type_into(w.fs->value_editf(4), "1.0");  // GaAs-like alloys of x, y, z = 1, 1, 0 cannot reach 1 eV
  EXPECT_EQ(w.fs->solve_index, 4);
  EXPECT_FALSE(w.restricted_solutioni);
  EXPECT_TRUE(w.restricted_solutionf);
  EXPECT_EQ(colour_code(w.fs->value_editi(4)), 1);
  EXPECT_EQ(colour_code(w.fs->value_editf(4)), 2);
  EXPECT_EQ(colour_code(w.fs->value_editf(0)), 0);
  // A drag step clears both flags: the drop's redisplay shows no orange.
  jiggle_marker(w.fs->Selector1(), 4);
  EXPECT_FALSE(w.restricted_solutionf);  // cleared at the first step
  release_marker(w.fs->Selector1(), 4);
  EXPECT_EQ(std::vector<int>(w.fList, w.fList + 4), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_FALSE(w.restricted_solutionf);
  EXPECT_EQ(colour_code(w.fs->value_editf(4)), 1);
}

struct steps_case {
  const char* name;
  const char* typed;
  int count;
};

TEST_F(export_window_test, step_count_follows_every_keystroke) {
  export_win& w = open_export();
  const steps_case cases[] = {
      {"fraction truncated", "12.7", 12},
      {"minus one wraps", "-1", 65535},
      {"beyond 16 bits", "70000", 4464},
      {"exactly 65536", "65536", 0},
      {"empty", "", 0},
      {"number then letters", "7abc", 7},
      {"no number", "abc", 0},
      {"beyond the 32-bit range", "1e30", 65535},
      {"below the 32-bit range", "-1e30", 0},
      {"a comma is no decimal point", "3,9", 3},
  };
  for (const steps_case& c : cases) {
    QTest::mouseClick(w.nsteps_edit, Qt::LeftButton, {}, QPoint(40, 11));
    EXPECT_EQ(w.fs->focused_column, 2) << c.name;
    EXPECT_EQ(w.fs->focused_index, 0) << c.name;
    w.nsteps = 999;
    w.nsteps_edit->selectAll();
    QTest::keyClick(w.nsteps_edit, Qt::Key_Backspace);
    QTest::keyClicks(w.nsteps_edit, QString::fromUtf8(c.typed));
    EXPECT_EQ(w.nsteps, c.count) << c.name;  // stored before Return
    // Return solves both points, shows the count and selects it.
    w.fVali[1] = 0.5;
    QTest::keyClick(w.nsteps_edit, Qt::Key_Return);
    EXPECT_NEAR(w.parsi.wxyz.x[1], 0.5, 1e-9) << c.name;
    EXPECT_EQ(w.nsteps_edit->text(), QString::number(c.count)) << c.name;
    EXPECT_EQ(w.nsteps_edit->selectedText(), w.nsteps_edit->text()) << c.name;
    EXPECT_EQ(w.nsteps, c.count) << c.name;
    // Enter reaches the field unchanged; leaving redisplays and solves nothing.
    QTest::keyClick(w.nsteps_edit, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(w.nsteps_edit->text(), QString::number(c.count)) << c.name;
    w.fVali[1] = 1.0;
    press_background(w);
    EXPECT_EQ(w.fs->focused_column, 2) << c.name;
    EXPECT_EQ(w.fs->focused_index, -1) << c.name;
    EXPECT_NEAR(w.parsi.wxyz.x[1], 0.5, 1e-9) << c.name;
    EXPECT_EQ(w.fs->value_editi(1)->text(), "0.5000") << c.name;
  }
  // Text that code writes into the field stores no count, also while the
  // final field of row 0 holds the record (2, 0) that the field shares.
  w.nsteps = 5;
  w.nsteps_edit->setText("77");
  EXPECT_EQ(w.nsteps, 5);
  w.fs->value_editf(0)->setFocus(Qt::OtherFocusReason);
  ASSERT_EQ(w.fs->focused_column, 2);
  ASSERT_EQ(w.fs->focused_index, 0);
  w.nsteps_edit->setText("78");
  EXPECT_EQ(w.nsteps, 5);
  // A paste from the field's own menu is the user's edit: stored at once.
  QMenu menu;
  w.nsteps_edit->construct_contextual_menu(menu);
  w.nsteps_edit->selectAll();
  QApplication::clipboard()->setText("42");
  w.nsteps_edit->contextual_menu_action("Paste");
  EXPECT_EQ(w.nsteps, 42);
}

TEST_F(export_window_test, header_box_is_the_one_header_value) {
  export_win& w = open_export();
  auto stored = [&] {
    export_block b;
    w.write(b);
    return b.add_header;
  };
  ASSERT_TRUE(stored());
  QTest::mouseClick(w.header_CheckBox, Qt::LeftButton, {}, QPoint(8, 10));
  EXPECT_FALSE(w.header_CheckBox->isChecked());
  EXPECT_FALSE(w.add_header());
  EXPECT_FALSE(stored());
  // Pressed on the box, released outside: the box does not change, nor the option.
  QTest::mousePress(w.header_CheckBox, Qt::LeftButton, {}, QPoint(8, 10));
  QTest::mouseRelease(w.header_CheckBox, Qt::LeftButton, {}, QPoint(8, 60));
  EXPECT_FALSE(w.header_CheckBox->isChecked());
  EXPECT_FALSE(stored());
  // Space on the focused box toggles it, and the option with it.
  w.header_CheckBox->setFocus(Qt::TabFocusReason);
  QTest::keyClick(w.header_CheckBox, Qt::Key_Space);
  EXPECT_TRUE(w.header_CheckBox->isChecked());
  EXPECT_TRUE(stored());
  // A redisplay leaves the box as the user set it.
  QTest::mouseClick(w.header_CheckBox, Qt::LeftButton, {}, QPoint(8, 10));
  w.set_values();
  EXPECT_FALSE(w.header_CheckBox->isChecked());
  EXPECT_FALSE(stored());
}

TEST_F(export_window_test, context_menu_entries_by_place) {
  export_win& w = open_export();
  struct place {
    const char* name;
    QPoint at;  // in the editor's coordinates
    QStringList unset, set;  // before and after a copy
  };
  const place places[] = {
      {"inside Initial", inside(w.fs->qsi()), {"Swap", "Copy Initial"}, {"Swap", "Copy Initial", "Paste Initial"}},
      {"inside Final", inside(w.fs->qsf()), {"Swap", "Copy Final"}, {"Swap", "Copy Final", "Paste Final"}},
      {"on the shared edge", {230, 54}, {}, {}},
      {"on the Initial frame's left line", {122, 54}, {}, {}},
      {"on a unit pop-up", {40, 100}, {}, {}},
      {"on the selector strip", {350, 100}, {}, {}},
  };
  for (bool copied : {false, true}) {
    if (copied) film().context_action("Copy");
    for (const place& p : places) {
      menus.clear();
      context_at(w, p.at);
      const QStringList& want = copied ? p.set : p.unset;
      if (want.isEmpty()) {
        EXPECT_TRUE(menus.empty()) << p.name << (copied ? " after a copy" : "");
      } else {
        ASSERT_EQ(menus.size(), 1u) << p.name;
        EXPECT_EQ(menus[0], want) << p.name << (copied ? " after a copy" : "");
      }
    }
  }
  menus.clear();
  context_click(w.content(), QPoint(150, 268));  // the window's background
  EXPECT_TRUE(menus.empty());
}

TEST_F(export_window_test, copy_final_then_paste_initial) {
  export_win& w = open_export();
  type_into(w.fs->value_editf(1), "0.5");  // Ga(0.5)In(0.5)As
  press_background(w);
  const fpar_set final_point = w.parsf;
  pick = "Copy Final";
  context_at(w, inside(w.fs->qsf()));
  ASSERT_TRUE(app().pars_c);
  expect_near(composition(*app().pars_c), composition(final_point), "clipboard");
  EXPECT_EQ(app().pars_c->a, final_point.a);
  EXPECT_EQ(app().pars_c->Eg, final_point.Eg);
  expect_near(composition(w.parsi), {0, 1, 1, 0}, "initial point before the paste");

  // The substrate changes while the window is hidden: the paste measures
  // the mismatch against the substrate as it is then.
  w.hide();
  activate(substrate());
  type_into(substrate().fs->value_edit(1), "0");
  type_into(substrate().fs->value_edit(2), "0");  // InP
  export_win& again = show_export();
  pick = "Paste Initial";
  context_at(again, inside(again.fs->qsi()));
  expect_near(composition(again.parsi), composition(final_point), "pasted initial point");
  EXPECT_NEAR(again.parsi.f, 100.0 * (1.0 - data_store().a_prop.InP / final_point.a), 1e-9);
  EXPECT_FALSE(again.restricted_solutioni);
  EXPECT_EQ(again.fs->value_editi(1)->text(), "0.5000");
  expect_near(composition(again.parsf), composition(final_point), "final point");
}

TEST_F(export_window_test, swap_exchanges_the_columns_with_a_mismatch_target) {
  export_win& w = open_export();
  drag_marker(w.fs->Selector1(), 3, 5);  // targets w, x, y and the lattice row
  pick_mode(w.fs->func_mode(5), 1);      // as the mismatch
  type_into(w.fs->value_editf(5), "1");  // GaAsSb 1 % wider than the substrate
  press_background(w);
  ASSERT_NEAR(w.parsf.f, 1.0, 1e-6);
  ASSERT_GT(w.parsf.wxyz.x[3], 0.01);
  const QStringList initial = column(w.fs, 1), final_col = column(w.fs, 2);
  ASSERT_NE(initial, final_col);
  const double fi = w.parsi.f, ff = w.parsf.f;

  pick = "Swap";
  context_at(w, inside(w.fs->qsi()));
  EXPECT_EQ(column(w.fs, 1), final_col);
  EXPECT_EQ(column(w.fs, 2), initial);
  EXPECT_EQ(w.fs->value_editi(5)->text(), "1.000");
  EXPECT_NEAR(w.parsi.f, ff, 1e-6);
  EXPECT_NEAR(w.parsf.f, fi, 1e-6);
  EXPECT_EQ(std::vector<int>(w.fList, w.fList + 4), (std::vector<int>{0, 1, 2, 5}));
}

TEST_F(export_window_test, a_swap_whose_resolve_fails_falls_back_to_the_point_swapped_in) {
  export_win& w = open_export();
  type_into(w.fs->value_editf(1), "0.5");
  press_background(w);
  const std::vector<double> former_initial = composition(w.parsi), former_final = composition(w.parsf);
  // Targets w, x, y and the wavelength; the final point is made to hold a
  // gap whose wavelength (0 nm) no alloy has, so that once it is swapped into
  // the initial column its re-solve fails.
  drag_marker(w.fs->Selector1(), 3, 4);
  pick_mode(w.fs->func_mode(4), 1);
  w.parsf.Eg = INFINITY;

  ASSERT_TRUE(w.context_action("Swap"));
  // The initial point falls back to the final point's last good copy, the
  // point the user swapped in; the final point holds the former initial one.
  expect_near(composition(w.parsi), former_final, "initial after the failed re-solve");
  expect_near(composition(w.parsf), former_initial, "final");
  EXPECT_TRUE(std::isfinite(w.parsi.Eg));
  EXPECT_EQ(w.fs->value_editi(1)->text(), "0.5000");
  EXPECT_EQ(w.fs->value_editf(1)->text(), "1.0000");
}

TEST_F(export_window_test, sets_travel_between_the_film_and_the_export_window) {
  export_win& w = open_export();
  activate(film());
  type_into(film().fs->value_edit(1), "0.47");
  ASSERT_TRUE(film().context_action("Copy"));
  activate(w);
  pick = "Paste Initial";
  context_at(w, inside(w.fs->qsi()));
  expect_near(composition(w.parsi), composition(film().pars), "film pasted into the initial point");
  EXPECT_NEAR(w.parsi.f, film().pars.f, 1e-9);
  EXPECT_EQ(w.fs->value_editi(1)->text(), "0.4700");

  // The other way: the final point (GaAs) into the film.
  pick = "Copy Final";
  context_at(w, inside(w.fs->qsf()));
  activate(film());
  ASSERT_TRUE(film().context_action("Paste"));
  expect_near(composition(film().pars), {0, 1, 1, 0}, "final point pasted into the film");
  EXPECT_EQ(film().value_static[0]->text(), "GaAs");
}

TEST_F(export_window_test, window_keys_background_press_and_activation) {
  export_win& w = open_export();
  struct key_case {
    const char* name;
    Qt::Key key;
    EditQuant* focused;  // null: the window keeps the focus
    int column, row;
  };
  const key_case keys[] = {
      {"Up", Qt::Key_Up, w.fs->value_editi(0), 1, 0},
      {"Down", Qt::Key_Down, w.fs->value_editf(5), 2, 5},
      {"a letter", Qt::Key_A, nullptr, -1, -1},
      {"Return", Qt::Key_Return, nullptr, -1, -1},
  };
  for (const key_case& k : keys) {
    w.take_focus();
    w.fs->focused_column = -1;
    w.fs->focused_index = -1;
    QTest::keyClick(&w, k.key);
    EXPECT_EQ(QApplication::focusWidget(), k.focused ? static_cast<QWidget*>(k.focused) : &w) << k.name;
    EXPECT_EQ(w.fs->focused_column, k.column) << k.name;
    EXPECT_EQ(w.fs->focused_index, k.row) << k.name;
  }
  // A press on the background commits what is typed in the initial column.
  QTest::mouseClick(w.fs->value_editi(1), Qt::LeftButton, {}, QPoint(50, 11));
  QTest::keyClicks(w.fs->value_editi(1), "0.25");
  press_background(w);
  EXPECT_EQ(QApplication::focusWidget(), &w);
  EXPECT_NEAR(w.parsi.wxyz.x[1], 0.25, 1e-9);
  EXPECT_EQ(w.fs->value_editi(1)->text(), "0.2500");

  // Each activation solves both points; with no field recorded the solved
  // points are shown too.
  activate(film());
  w.fVali[1] = 0.5;
  w.fValf[2] = 0.75;
  activate(w);
  EXPECT_NEAR(w.parsi.wxyz.x[1], 0.5, 1e-9);
  EXPECT_NEAR(w.parsf.wxyz.x[2], 0.75, 1e-9);
  EXPECT_EQ(w.fs->value_editi(1)->text(), "0.5000");
  EXPECT_EQ(w.fs->value_editf(2)->text(), "0.7500");
  EXPECT_EQ(QApplication::focusWidget(), &w);
  // With a recorded field, the activation gives it the focus back.
  QTest::mouseClick(w.fs->value_editf(3), Qt::LeftButton, {}, QPoint(50, 11));
  activate(film());
  activate(w);
  EXPECT_EQ(QApplication::focusWidget(), w.fs->value_editf(3));
  EXPECT_EQ(w.fs->focused_column, 2);
  EXPECT_EQ(w.fs->focused_index, 3);
}

TEST_F(export_window_test, a_substrate_solve_reaches_the_export_window_only_while_it_is_shown) {
  export_win& w = open_export();
  pick_mode(w.fs->func_mode(5), 1);  // show the mismatch
  activate(substrate());
  type_into(substrate().fs->value_edit(1), "0");
  type_into(substrate().fs->value_edit(2), "0");  // InP
  const double on_InP = 100.0 * (1.0 - data_store().a_prop.InP / w.parsi.a);
  EXPECT_NEAR(w.parsi.f, on_InP, 1e-9);
  EXPECT_NEAR(w.parsf.f, on_InP, 1e-9);
  EXPECT_EQ(w.fs->value_editi(5)->text().toStdString(), format_fixed(on_InP, Prefs().dig_f));

  w.close();  // hides it
  EXPECT_FALSE(w.isVisible());
  type_into(substrate().fs->value_edit(1), "1");
  type_into(substrate().fs->value_edit(2), "1");  // GaAs again
  EXPECT_NEAR(w.parsi.f, on_InP, 1e-9);  // not solved while hidden
  // The Film window's button shows it again where it was, caught up.
  const QPoint place = w.pos();
  show_export();
  EXPECT_EQ(w.pos(), place);
  EXPECT_NEAR(w.parsi.f, 0.0, 1e-9);
  EXPECT_EQ(w.fs->value_editi(5)->text(), "0.000");
}

TEST_F(export_window_test, quitting_stops_solves_and_redisplays) {
  export_win& w = open_export();
  const QStringList shown = column(w.fs, 1) + column(w.fs, 2);
  w.fVali[1] = 0.5;
  w.fValf[1] = 0.5;
  w.nsteps = 300;
  app().quitting = true;
  w.solve();
  w.set_values();
  w.set_funcs();
  app().quitting = false;
  EXPECT_NEAR(w.parsi.wxyz.x[1], 1.0, 1e-9);
  EXPECT_NEAR(w.parsf.wxyz.x[1], 1.0, 1e-9);
  EXPECT_EQ(column(w.fs, 1) + column(w.fs, 2), shown);
  EXPECT_EQ(w.nsteps_edit->text(), "10");
}

TEST_F(export_window_test, factory_block_bytes) {
  start_program();
  const QByteArray b = file_bytes().mid(static_cast<int>(state_file::export_offset), 86);
  QByteArray want;
  auto put_double = [&](double v) {
    std::uint64_t u;
    std::memcpy(&u, &v, 8);
    for (int k = 7; k >= 0; --k) want.append(static_cast<char>((u >> (8 * k)) & 0xFF));
  };
  for (double v : {0.0, 1.0, 1.0, 0.0, 0.0, 1.0, 1.0, 0.0}) put_double(v);
  want.append(QByteArray::fromHex("00010203" "000000000000" "00" "01" "000A" "00" "FF" "01" "0050" "0028" "00"));
  EXPECT_EQ(b.toHex(' '), want.toHex(' '));
}

TEST_F(export_window_test, blocks_round_trip_byte_for_byte) {
  export_win& w = open_export();
  type_into(w.fs->value_editf(1), "0.5");
  drag_marker(w.fs->Selector1(), 3, 5);
  pick_mode(w.fs->func_mode(4), 1);
  pick_mode(w.fs->func_mode(5), 1);
  QTest::mouseClick(w.nsteps_edit, Qt::LeftButton, {}, QPoint(40, 11));
  w.nsteps_edit->selectAll();
  QTest::keyClicks(w.nsteps_edit, "40000");
  press_background(w);  // record (2, -1): the column byte is kept
  QTest::mouseClick(w.header_CheckBox, Qt::LeftButton, {}, QPoint(8, 10));
  append().set_checkbox_state(0, true);
  append().set_checkbox_state(13, true);
  w.move(w.pos() + QPoint(21, 13));
  app().FileQuit_Action();
  const QByteArray first = file_bytes();
  const QByteArray block = first.mid(static_cast<int>(state_file::export_offset), 86);
  EXPECT_EQ(block.mid(64, 4).toHex(), "00010205");
  EXPECT_EQ(block.mid(68, 6).toHex(), "000000000101");
  EXPECT_EQ(block.mid(75, 6).toHex(), "009c4001ff02");  // header off, 40000 steps, index 1, record (2, -1)
  EXPECT_EQ(block.at(85), 1);                           // shown at Quit

  // Read back exactly as stored: both blocks, written again right after the
  // read (before any solve), give the stored bytes; the deferred visibility
  // travels through vis.
  app_teardown();
  app();
  film();
  app().read();
  auto s = read_state(std::span(reinterpret_cast<const std::uint8_t*>(first.constData()), first.size()));
  ASSERT_TRUE(s.has_value());
  export_window().write(s->export_blk);
  s->export_blk.window.visible = export_window().vis;
  append().write(s->append);
  s->append.window.visible = append().vis;
  const std::vector<std::uint8_t> bytes = write_state(*s);
  const QByteArray again(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
  for (auto [at, size] : {std::pair{state_file::export_offset, state_file::export_size},
                          std::pair{state_file::append_offset, state_file::append_size}}) {
    const int o = static_cast<int>(at), n = static_cast<int>(size);
    EXPECT_EQ(again.mid(o, n).toHex(' '), first.mid(o, n).toHex(' ')) << at;
  }

  // The program then starts from it as it was left: the Export window shown
  // and filled, the ticks kept.
  app().open_event();
  activate(film());
  export_win& e = export_window();
  EXPECT_TRUE(e.isVisible());
  EXPECT_EQ(e.nsteps, 40000);
  EXPECT_EQ(e.nsteps_edit->text(), "40000");
  EXPECT_FALSE(e.header_CheckBox->isChecked());
  EXPECT_EQ(e.fs->focused_column, 2);
  EXPECT_EQ(e.fs->func_mode(5)->currentIndex(), 1);
  EXPECT_EQ(e.fs->value_editf(1)->text(), "0.5000");
  EXPECT_EQ(e.fs->value_editi(4)->text(), "870.68");
  EXPECT_TRUE(append().get_checkbox_state(0));
  EXPECT_TRUE(append().get_checkbox_state(13));
  EXPECT_FALSE(append().get_checkbox_state(1));
}

TEST_F(export_window_test, focused_column_survives_a_restart) {
  start_program();
  for (std::int64_t c : {-1, 1, 2}) {
    export_window().fs->focused_column = c;
    export_window().fs->focused_index = -1;
    app().FileQuit_Action();
    restart();
    EXPECT_EQ(export_window().fs->focused_column, c);
  }
}

TEST_F(export_window_test, a_damaged_record_never_indexes_a_control) {
  export_win& w = open_export();
  export_block b;
  b.fList[0] = 9;
  b.fMode[4] = 7;
  b.fMode[5] = -2;
  b.solve_index = 6;
  b.focused_index = 12;
  b.focused_column = 5;
  w.read(b);
  w.show();
  activate(w);
  w.set_values();
  w.get_value(7, 1, "1");
  w.get_value(0, 3, "1");
  w.get_func(4, 1);
  EXPECT_EQ(w.fs->focus_field(), nullptr);
  EXPECT_EQ(w.fs->func_mode(4)->currentIndex(), 0);
}

// ---- the Append window ----

QPoint tick_point(QTreeWidget* box, int row) {
  const QRect cell = box->visualRect(box->model()->index(row, 1));
  return QPoint(cell.left() + 10, cell.center().y());
}

TEST_F(export_window_test, append_window_lists_the_fourteen_quantities) {
  export_win& w = open_export();
  append_win& a = append();
  EXPECT_FALSE(a.isVisible());
  QTest::mouseClick(w.append_list, Qt::LeftButton);
  ASSERT_TRUE(a.isVisible());
  EXPECT_TRUE(QTest::qWaitForWindowActive(&a));
  EXPECT_EQ(a.windowTitle(), "Append");
  EXPECT_EQ(a.content()->size(), QSize(272, 298));
  EXPECT_EQ(a.box->geometry(), QRect(20, 14, 232, 264));
  EXPECT_EQ(a.box->headerItem()->text(0), "quantity");
  EXPECT_EQ(a.box->headerItem()->text(1), "append");
  const QStringList names{"w",   "x",   "y",       "z",         "xAl",    "xGa",  "xIn",
                          "yP",  "yAs", "ySb",     "Eg (eV)",   "wvln (nm)", "a (nm)", "f (%)"};
  ASSERT_EQ(a.box->topLevelItemCount(), 14);
  for (int i = 0; i < 14; ++i) {
    EXPECT_EQ(a.box->topLevelItem(i)->text(0), names[i]) << i;
    EXPECT_FALSE(a.get_checkbox_state(i)) << i;
  }

  // Ticks by mouse; a box in any state but checked is not ticked.
  QTest::mouseClick(a.box->viewport(), Qt::LeftButton, {}, tick_point(a.box, 0));
  EXPECT_TRUE(a.get_checkbox_state(0));
  a.box->scrollToItem(a.box->topLevelItem(13));
  QTest::mouseClick(a.box->viewport(), Qt::LeftButton, {}, tick_point(a.box, 13));
  EXPECT_TRUE(a.get_checkbox_state(13));
  QTest::mouseClick(a.box->viewport(), Qt::LeftButton, {}, tick_point(a.box, 13));
  EXPECT_FALSE(a.get_checkbox_state(13));
  a.box->topLevelItem(5)->setCheckState(1, Qt::PartiallyChecked);
  EXPECT_FALSE(a.get_checkbox_state(5));
  EXPECT_FALSE(a.get_checkbox_state(14));
  EXPECT_FALSE(a.get_checkbox_state(-1));

  // Closing hides it and keeps the ticks; Append... shows it again.
  a.close();
  EXPECT_FALSE(a.isVisible());
  QTest::mouseClick(w.append_list, Qt::LeftButton);
  EXPECT_TRUE(a.isVisible());
  EXPECT_TRUE(a.get_checkbox_state(0));
}

// Rows as tall as a tick box or a line of text plus the style's spacing, so
// neither touches the next row; the names get 60 % of the viewport and the
// boxes the rest, also when the scroll bar leaves or takes its room.
TEST_F(export_window_test, append_rows_keep_apart_and_columns_split_the_viewport) {
  export_win& w = open_export();
  QTest::mouseClick(w.append_list, Qt::LeftButton);
  append_win& a = append();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&a));
  QTreeWidget* box = a.box;
  const QStyle* st = box->style();
  const int spacing = st->pixelMetric(QStyle::PM_LayoutVerticalSpacing, nullptr, box);
  ASSERT_GT(spacing, 0);
  const int indicator = st->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, box);
  for (int i = 0; i < 14; ++i) {
    const int h = box->visualItemRect(box->topLevelItem(i)).height();
    EXPECT_GE(h, indicator + spacing) << i;
    EXPECT_GE(h, box->fontMetrics().height() + spacing) << i;
  }
  const auto expect_split = [box](const char* when) {
    const int view = box->viewport()->width();
    const QHeaderView* h = box->header();
    EXPECT_LE(std::abs(h->sectionSize(0) * 100 - view * 60), 50) << when << ", viewport " << view;
    EXPECT_EQ(h->sectionSize(0) + h->sectionSize(1), view) << when;
  };
  // Fourteen such rows overflow the list: the scroll bar takes its room.
  EXPECT_TRUE(box->verticalScrollBar()->isVisible());
  expect_split("with the scroll bar");
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QApplication::processEvents();
  expect_split("without it");
}

TEST_F(export_window_test, append_window_left_open_starts_hidden_at_its_place_with_its_ticks) {
  export_win& w = open_export();
  QTest::mouseClick(w.append_list, Qt::LeftButton);
  append_win& a = append();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&a));
  QTest::mouseClick(a.box->viewport(), Qt::LeftButton, {}, tick_point(a.box, 10));
  a.move(a.pos() + QPoint(30, 20));
  const QPoint place = a.pos();
  app().FileQuit_Action();
  const QByteArray block = file_bytes().mid(static_cast<int>(state_file::append_offset), 19);
  EXPECT_EQ(block.left(14).toHex(), "0000000000000000000001000000");
  EXPECT_EQ(block.at(18), 1);  // saved as shown

  restart();
  EXPECT_FALSE(append().isVisible());
  EXPECT_TRUE(append().get_checkbox_state(10));
  EXPECT_TRUE(export_window().isVisible());
  QTest::mouseClick(export_window().append_list, Qt::LeftButton);
  EXPECT_TRUE(append().isVisible());
  EXPECT_EQ(append().pos(), place);
}

}  // namespace
