// The Film and Substrate windows driven as a user drives them: typing targets,
// dragging markers, picking units, contextual menus, the buttons and a restart.

#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <cmath>

#include "app/Prefs.h"
#include "controls/contextRect.h"
#include "model/data.h"
#include "model/numfmt.h"
#include "panel_test_util.h"
#include "solver/state_file.h"

using namespace paneltest;

namespace {

// The substrate becomes InP (w, x, y, z all 0) by typing x = 0 and y = 0.
void make_InP_substrate() {
  activate(substrate());
  type_into(substrate().fs->value_edit(1), "0");
  type_into(substrate().fs->value_edit(2), "0");
}

// Targets w, y, z and the lattice row: the x marker's slot is freed by
// moving the lower three markers down one by one (no pushing).
void film_targets_w_y_z_a() {
  Selector* s = film().fs->Selector1();
  drag_marker(s, 3, 5);
  drag_marker(s, 2, 3);
  drag_marker(s, 1, 2);
}

QString clipboard() { return QApplication::clipboard()->text(); }

}  // namespace

using panels_window = panel_fixture;

TEST_F(panels_window, factory_state_shows_GaAs_in_both_windows) {
  start_program();
  const film_window& f = film();
  // The film is in front with row 0 focused (focused decimals); every other
  // row of both windows shows the normal decimals.
  EXPECT_EQ(texts(f.fs), (QStringList{"0.00000", "1.0000", "1.0000", "0.0000", "1.4240", "0.5653"}));
  EXPECT_EQ(texts(substrate().fs), (QStringList{"0.0000", "1.0000", "1.0000", "0.0000", "1.4240", "0.5653"}));
  for (QLabel* const* labels : std::initializer_list<QLabel* const*>{f.value_static, substrate().value_static}) {
    EXPECT_EQ(labels[0]->text(), "GaAs");
    EXPECT_EQ(labels[1]->text(), "");  // direct gap
  }
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(colour_code(f.fs->value_edit(i)), i < 4 ? 1 : 0) << "film row " << i;
    EXPECT_EQ(colour_code(substrate().fs->value_edit(i)), i < 4 ? 1 : 0) << "substrate row " << i;
  }
  EXPECT_TRUE(f.pars.is_valid);
  EXPECT_FALSE(f.pars.is_indirect);

  // The lattice row in mismatch mode: film and substrate are the same alloy.
  pick_mode(f.fs->func_mode(5), 1);
  EXPECT_EQ(f.fMode[5], 1);
  EXPECT_EQ(f.fs->value_edit(5)->text(), "0.000");
  // A mismatch a hair below zero still shows no minus sign.
  film().pars.f = -1e-9;
  film().fVal[5] = 0;
  film().set_values();
  EXPECT_EQ(f.fs->value_edit(5)->text(), "0.000");
}

TEST_F(panels_window, typed_targets_give_lattice_matched_GaInAs_on_InP) {
  start_program();
  make_InP_substrate();
  EXPECT_EQ(substrate().value_static[0]->text(), "InP");
  EXPECT_NEAR(a_sub(), data_store().a_prop.InP, 1e-12);

  activate(film());
  film_targets_w_y_z_a();
  film_window& f = film();
  EXPECT_EQ(std::vector<int>(f.fList, f.fList + 4), (std::vector<int>{0, 2, 3, 5}));
  pick_mode(f.fs->func_mode(5), 1);  // f (%)
  type_into(f.fs->value_edit(0), "0");
  type_into(f.fs->value_edit(2), "1");
  type_into(f.fs->value_edit(3), "0");
  type_into(f.fs->value_edit(5), "0");

  EXPECT_TRUE(f.pars.is_valid);
  EXPECT_NEAR(f.pars.wxyz.x[1], 0.4685, 5e-4);
  EXPECT_NEAR(f.pars.f, 0.0, 1e-6);
  EXPECT_NEAR(f.pars.a, data_store().a_prop.InP, 1e-6);
  // x is computed (white), the four targets yellow.
  const QString x = f.fs->value_edit(1)->text();
  EXPECT_TRUE(x.startsWith("0.468")) << x.toStdString();
  for (int i = 0; i < 6; ++i) EXPECT_EQ(colour_code(f.fs->value_edit(i)), i == 1 || i == 4 ? 0 : 1) << i;
  // Row 5 keeps the focus after Return: focused decimals of the mismatch, selected.
  EXPECT_EQ(f.fs->value_edit(5)->text(), "0.00000");
  EXPECT_TRUE(f.fs->value_edit(5)->hasSelectedText());

  // Gap, then the same row as a wavelength, and the formula.
  const QString gap = f.fs->value_edit(4)->text();
  EXPECT_NEAR(parse_number(gap.toStdString()), f.pars.Eg, 1e-4);
  EXPECT_GT(f.pars.Eg, 0.6);
  EXPECT_LT(f.pars.Eg, 0.9);
  pick_mode(f.fs->func_mode(4), 1);
  EXPECT_EQ(f.fs->value_edit(4)->text().toStdString(), format_fixed(hc_eV_nm / f.pars.Eg, 2));
  const QString formula = f.value_static[0]->text();
  EXPECT_TRUE(formula.startsWith("Ga(0.468")) << formula.toStdString();
  EXPECT_TRUE(formula.contains("In(0.531")) << formula.toStdString();
  EXPECT_TRUE(formula.endsWith(")As")) << formula.toStdString();
  EXPECT_EQ(f.value_static[1]->text(), "");
}

TEST_F(panels_window, conflicting_targets_drop_the_last_committed_one_in_orange) {
  start_program();
  film_window& f = film();
  drag_marker(f.fs->Selector1(), 0, 1);  // pushes all four: targets x, y, z and the gap
  EXPECT_EQ(std::vector<int>(f.fList, f.fList + 4), (std::vector<int>{1, 2, 3, 4}));
  type_into(f.fs->value_edit(4), "1.0");  // GaAs cannot have a gap of 1 eV

  EXPECT_TRUE(f.restricted_solution);
  EXPECT_EQ(f.fs->solve_index, 4);
  EXPECT_EQ(f.value_static[0]->text(), "GaAs");
  const int want[6] = {0, 1, 1, 1, 2, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(colour_code(f.fs->value_edit(i)), want[i]) << i;
  // The row shows the gap the solution has, not the dropped target.
  EXPECT_EQ(f.fs->value_edit(4)->text(), "1.42400");

  // It stays a target with that value: the next solve holds it there. Typed
  // again, the wanted value is aimed for again, and given up again.
  type_into(f.fs->value_edit(3), "0");
  EXPECT_FALSE(f.restricted_solution);
  EXPECT_NEAR(f.fVal[4], 1.424, 1e-9);
  EXPECT_EQ(colour_code(f.fs->value_edit(4)), 1);
  type_into(f.fs->value_edit(4), "1.0");
  EXPECT_TRUE(f.restricted_solution);
  EXPECT_EQ(f.fs->solve_index, 4);

  // A drag step clears the orange at the next redisplay, without a solve.
  jiggle_marker(f.fs->Selector1(), 4);
  EXPECT_FALSE(f.restricted_solution);  // cleared at the first step
  release_marker(f.fs->Selector1(), 4);
  EXPECT_EQ(std::vector<int>(f.fList, f.fList + 4), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_FALSE(f.restricted_solution);
  EXPECT_EQ(colour_code(f.fs->value_edit(4)), 1);
}

TEST_F(panels_window, failed_solve_quietly_returns_to_the_last_good_set) {
  start_program();
  make_InP_substrate();
  activate(film());
  film_window& f = film();
  type_into(f.fs->value_edit(1), "0.47");  // Ga(0.47)In(0.53)As by its composition
  const fpar_set good = f.pars;
  const QStringList shown = texts(f.fs);

  drag_marker(f.fs->Selector1(), 3, 4);
  pick_mode(f.fs->func_mode(4), 1);       // wavelength
  type_into(f.fs->value_edit(4), "0");    // no alloy has a wavelength of 0
  for (int k = 0; k < 4; ++k) EXPECT_EQ(f.pars.wxyz.x[k], good.wxyz.x[k]) << k;
  EXPECT_EQ(f.pars.a, good.a);
  EXPECT_EQ(f.pars.f, good.f);
  EXPECT_EQ(f.fs->value_edit(4)->text().toStdString(), format_fixed(hc_eV_nm / good.Eg, 3));
  EXPECT_EQ(f.fs->value_edit(1)->text(), "0.4700");
  EXPECT_TRUE(f.value_static[0]->text().startsWith("Ga(0.4700)In(0.5300)As"));
}

TEST_F(panels_window, context_menus_offer_copy_and_paste_over_the_value_column_only) {
  start_program();
  film_window& f = film();
  contextRect* qs = f.fs->qs();
  const QPoint qs_at = qs->mapTo(&f, QPoint(0, 0));
  struct place {
    const char* what;
    QWidget* target;
    QPoint at;
    bool offered;
  };
  const place places[] = {
      {"inside the value column, between two fields", f.content(),
       f.content()->mapFrom(&f, qs_at + QPoint(55, 2 + 31 * 1 + 28)), true},
      {"on the frame's left line", f.content(), f.content()->mapFrom(&f, qs_at + QPoint(0, 50)), false},
      {"on a unit pop-up", f.fs->func_mode(2), QPoint(20, 10), false},
      {"on the selector strip", f.fs->Selector1(), QPoint(12, 100), false},
      {"on the window's background", f.content(), QPoint(300, 120), false},
  };
  for (const place& p : places) {
    menus.clear();
    context_click(p.target, p.at);
    if (p.offered) {
      ASSERT_EQ(menus.size(), 1u) << p.what;
      EXPECT_EQ(menus[0], (QStringList{"Copy", "Copy As Text"})) << p.what;
    } else {
      EXPECT_TRUE(menus.empty()) << p.what;
    }
  }
  // The test is strict: the frame's lines are outside, the first pixel in is inside.
  EXPECT_FALSE(f.context_entries(qs_at.x(), qs_at.y() + 50).size());
  EXPECT_TRUE(f.context_entries(qs_at.x() + 1, qs_at.y() + 1).size());
  EXPECT_FALSE(f.context_entries(qs_at.x() + qs->width(), qs_at.y() + 50).size());
  EXPECT_FALSE(f.context_entries(qs_at.x() + 50, qs_at.y() + qs->height()).size());

  // After a copy in either window, both offer Paste.
  pick = "Copy";
  const QPoint inside = f.content()->mapFrom(&f, qs_at + QPoint(55, 60));
  context_click(f.content(), inside);
  ASSERT_TRUE(app().pars_c);
  pick = "";
  menus.clear();
  context_click(f.content(), inside);
  const QPoint sub_inside = substrate().fs->qs()->mapTo(substrate().content(), QPoint(55, 60));
  context_click(substrate().content(), sub_inside);
  ASSERT_EQ(menus.size(), 2u);
  EXPECT_EQ(menus[0], (QStringList{"Copy", "Copy As Text", "Paste"}));
  EXPECT_EQ(menus[1], menus[0]);
  // A substrate label has no menu of its own and lies outside the value column.
  menus.clear();
  context_click(substrate().value_static[0], QPoint(5, 5));
  EXPECT_TRUE(menus.empty());
}

TEST_F(panels_window, copy_as_text_joins_the_fields_as_shown_with_carriage_returns) {
  start_program();
  film_window& f = film();
  const QPoint inside = f.fs->qs()->mapTo(f.content(), QPoint(55, 60));
  pick = "Copy As Text";
  context_click(f.content(), inside);
  EXPECT_EQ(clipboard(), "0.00000\r1.0000\r1.0000\r0.0000\r1.4240\r0.5653");

  // Uncommitted typing is copied as typed; an empty field gives an empty line.
  EditQuant* row0 = f.fs->value_edit(0);
  QTest::keyClicks(row0, "0.3");
  f.fs->value_edit(5)->setText("");
  context_click(f.content(), inside);
  EXPECT_EQ(clipboard(), "0.3\r1.0000\r1.0000\r0.0000\r1.4240\r");
  EXPECT_EQ(QApplication::focusWidget(), row0);  // nothing was committed
  EXPECT_NEAR(f.pars.wxyz.x[0], 0.0, 1e-9);

  activate(substrate());
  pick = "Copy As Text";
  context_click(substrate().content(), substrate().fs->qs()->mapTo(substrate().content(), QPoint(55, 60)));
  EXPECT_EQ(clipboard(), substrate().values_as_text());
  EXPECT_EQ(clipboard().count(QChar(13)), 5);
}

TEST_F(panels_window, film_labels_copy_their_text) {
  start_program();
  film_window& f = film();
  QApplication::clipboard()->setText("old");
  pick = "Copy";
  context_click(f.value_static[0], QPoint(5, 5));
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_EQ(menus[0], QStringList{"Copy"});
  EXPECT_EQ(clipboard(), "GaAs");
  EXPECT_FALSE(app().pars_c);  // the label's menu is not the window's
  context_click(f.value_static[1], QPoint(5, 5));
  EXPECT_EQ(clipboard(), "");  // direct gap: the empty text
  EXPECT_FALSE(f.label_action(0, "Copy"));  // reported as not handled
}

TEST_F(panels_window, a_set_copied_in_one_panel_pastes_into_the_other) {
  start_program();
  film_window& f = film();
  type_into(f.fs->value_edit(1), "0.47");
  type_into(f.fs->value_edit(2), "1");
  type_into(f.fs->value_edit(1), "0.47");  // Ga(0.47)In(0.53)As, f relative to GaAs
  const comp film_comp = f.pars.wxyz;
  ASSERT_TRUE(f.context_action("Copy"));

  // Substrate: takes the composition, its own targets and modes stay; its
  // solve re-solves the visible film against the new substrate.
  substrate().fMode[4] = 1;  // wavelength in the substrate
  substrate().set_modes();
  ASSERT_TRUE(substrate().context_action("Paste"));
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(substrate().pars.wxyz.x[k], film_comp.x[k], 1e-9) << k;
  EXPECT_EQ(std::vector<int>(substrate().fList, substrate().fList + 4), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(substrate().fs->value_edit(4)->text().toStdString(), format_fixed(hc_eV_nm / substrate().pars.Eg, 2));
  EXPECT_NEAR(f.pars.f, 0.0, 1e-9);  // the film now matches its substrate
  EXPECT_EQ(substrate().value_static[0]->text(), f.value_static[0]->text());

  // Back the other way: GaAs copied from a fresh substrate set, pasted into the film.
  activate(substrate());
  type_into(substrate().fs->value_edit(1), "1");
  ASSERT_TRUE(substrate().context_action("Copy"));
  ASSERT_TRUE(f.context_action("Paste"));
  EXPECT_NEAR(f.pars.wxyz.x[1], 1.0, 1e-9);
  EXPECT_NEAR(f.pars.f, 0.0, 1e-9);
  EXPECT_EQ(f.value_static[0]->text(), "GaAs");
}

TEST_F(panels_window, window_keys_and_background_clicks) {
  start_program();
  film_window& f = film();
  struct key_case {
    cWindow* w;
    func_select* fs;
    Qt::Key key;
    int row;
  };
  const key_case cases[] = {
      {&film(), film().fs, Qt::Key_Up, 0},
      {&film(), film().fs, Qt::Key_Down, 5},
      {&substrate(), substrate().fs, Qt::Key_Up, 5},
      {&substrate(), substrate().fs, Qt::Key_Down, 0},
  };
  for (const key_case& c : cases) {
    activate(*c.w);
    c.w->take_focus();
    ASSERT_EQ(QApplication::focusWidget(), c.w);
    QTest::keyClick(c.w, Qt::Key_Return);  // nothing at window level
    QTest::keyClick(c.w, Qt::Key_A);
    QTest::keyClick(c.w, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), c.w);
    QTest::keyClick(c.w, c.key);
    EXPECT_EQ(QApplication::focusWidget(), c.fs->value_edit(c.row)) << c.w->windowTitle().toStdString();
    EXPECT_EQ(c.fs->focused_index, c.row);
  }

  // A press on the background commits what is being typed, unless it is a
  // contextual click (the right button; the middle button is a plain press).
  activate(f);
  EditQuant* row1 = f.fs->value_edit(1);
  struct press_case {
    Qt::MouseButton button;
    const char* typed;  // typed into row 1 first; null: go on with what is there
    bool commits;
    double x;  // row 1's value afterwards
    const char* shown;
  };
  const press_case presses[] = {
      {Qt::MiddleButton, "0.25", true, 0.25, "0.2500"},
      {Qt::RightButton, "0.5", false, 0.25, "0.5"},
      {Qt::LeftButton, nullptr, true, 0.5, "0.5000"},
  };
  for (const press_case& c : presses) {
    if (c.typed) {
      QTest::mouseClick(row1, Qt::LeftButton, {}, QPoint(50, 11));
      QTest::keyClicks(row1, c.typed);
    }
    if (c.button == Qt::RightButton) context_click(f.content(), QPoint(340, 120));
    QTest::mouseClick(f.content(), c.button, {}, QPoint(340, 120));
    EXPECT_EQ(QApplication::focusWidget(), c.commits ? static_cast<QWidget*>(&f) : row1) << c.button;
    EXPECT_EQ(f.fs->focused_index, c.commits ? -1 : 1) << c.button;
    EXPECT_NEAR(f.pars.wxyz.x[1], c.x, 1e-12) << c.button;
    EXPECT_EQ(row1->text(), c.shown) << c.button;
  }
}

TEST_F(panels_window, buttons_open_the_info_page_and_the_substrate) {
  start_program();
  film_window& f = film();
  struct url_case {
    QString base;
    QString opened;  // empty: nothing opened
  };
  // A file: folder that holds the page is used as it stands.
  QTemporaryDir pages;
  ASSERT_TRUE(QDir(pages.path()).mkpath("Quennet/info"));
  QFile page(pages.filePath("Quennet/info/index.htm"));
  ASSERT_TRUE(page.open(QIODevice::WriteOnly));
  page.close();
  const QString base = QUrl::fromLocalFile(pages.path() + "/").toString();
  const url_case cases[] = {
      {"https://example.org/x/", "https://example.org/x/Quennet/info/index.htm"},
      {base, base + "Quennet/info/index.htm"},
      {"javascript:alert(1)//", ""},
      {"", ""},
  };
  for (const url_case& c : cases) {
    opened.clear();
    app().host_URL = c.base;
    QTest::mouseClick(f.info_button, Qt::LeftButton);
    if (c.opened.isEmpty()) {
      EXPECT_TRUE(opened.empty()) << c.base.toStdString();
    } else {
      ASSERT_EQ(opened.size(), 1u) << c.base.toStdString();
      EXPECT_EQ(opened[0].toString(), c.opened);
    }
  }
  // Data and Export show nothing yet; neither changes the film.
  const QStringList before = texts(f.fs);
  QTest::mouseClick(f.data_button, Qt::LeftButton);
  QTest::mouseClick(f.export_PushButton, Qt::LeftButton);
  EXPECT_EQ(texts(f.fs), before);

  substrate().hide();
  QTest::mouseClick(f.sub_button, Qt::LeftButton);
  EXPECT_TRUE(substrate().isVisible());
  EXPECT_TRUE(QTest::qWaitForWindowActive(&substrate()));
  // No button is a default button: Return in a field never presses one.
  for (QPushButton* b : {f.info_button, f.data_button, f.sub_button, f.export_PushButton}) {
    EXPECT_FALSE(b->isDefault());
    EXPECT_FALSE(b->autoDefault());
  }
}

TEST_F(panels_window, both_windows_survive_quit_and_restart_byte_for_byte) {
  start_program();
  make_InP_substrate();
  activate(film());
  film_window& f = film();
  film_targets_w_y_z_a();
  pick_mode(f.fs->func_mode(5), 1);
  pick_mode(f.fs->func_mode(4), 1);
  type_into(f.fs->value_edit(5), "0");
  type_into(f.fs->value_edit(2), "1");
  f.move(f.pos() + QPoint(13, 7));
  const QPoint moved = f.pos();
  app().FileQuit_Action();

  const QByteArray saved = file_bytes();
  ASSERT_EQ(saved.size(), static_cast<int>(state_file::fixed_size) + 2 + app().host_URL.toUtf8().size() +
                              app().copyright.toUtf8().size());
  const auto s = read_state(std::span(reinterpret_cast<const std::uint8_t*>(saved.constData()), saved.size()));
  ASSERT_TRUE(s.has_value());
  EXPECT_EQ(std::vector<int>(s->film.fList, s->film.fList + 4), (std::vector<int>{0, 2, 3, 5}));
  EXPECT_EQ(s->film.fMode[4], 1);
  EXPECT_EQ(s->film.fMode[5], 1);
  EXPECT_EQ(s->film.solve_index, 2);
  EXPECT_EQ(s->substrate.wxyz.x[1], 0.0);

  // Read back exactly as stored: each window's block, written again right
  // after the read (before any solve), gives the stored bytes; the deferred
  // visibility travels through vis.
  app_teardown();
  app();
  film();
  app().read();
  state_values again = *s;
  substrate().write(again.substrate);
  film().write(again.film);
  again.substrate.window.visible = substrate().vis;
  again.film.window.visible = film().vis;
  const std::vector<std::uint8_t> bytes = write_state(again);
  for (std::size_t at : {state_file::substrate_offset, state_file::film_offset}) {
    const QByteArray block(reinterpret_cast<const char*>(bytes.data() + at), 49);
    EXPECT_EQ(block.toHex(' '), saved.mid(static_cast<int>(at), 49).toHex(' ')) << at;
  }

  // The program then starts from it as it was left.
  app().open_event();
  activate(film());
  EXPECT_NEAR(film().pars.wxyz.x[1], 0.4685, 5e-4);
  EXPECT_EQ(film().fs->func_mode(4)->currentIndex(), 1);
  EXPECT_EQ(film().fs->func_mode(5)->currentIndex(), 1);
  EXPECT_EQ(film().fs->value_edit(5)->text(), "0.000");
  EXPECT_EQ(film().fs->focused_index, 2);
  EXPECT_EQ(film().pos(), moved);
  EXPECT_EQ(QApplication::focusWidget(), film().fs->value_edit(2));
  EXPECT_EQ(substrate().value_static[0]->text(), "InP");
  EXPECT_TRUE(film().value_static[0]->text().startsWith("Ga(0.468"));
}

TEST_F(panels_window, quitting_stops_solves_and_redisplays) {
  start_program();
  film_window& f = film();
  substrate_window& sub = substrate();
  sub.fVal[1] = 0;  // a target the next solve would use
  f.fVal[1] = 0;
  app().quitting = true;
  const QStringList film_shown = texts(f.fs), sub_shown = texts(sub.fs);
  const double sub_x = sub.pars.wxyz.x[1], film_x = f.pars.wxyz.x[1];
  sub.solve();
  f.solve();
  f.draw();
  sub.set_values();
  f.set_funcs();
  EXPECT_EQ(sub.pars.wxyz.x[1], sub_x);
  EXPECT_EQ(f.pars.wxyz.x[1], film_x);
  EXPECT_EQ(texts(sub.fs), sub_shown);
  EXPECT_EQ(texts(f.fs), film_shown);
  // The film's redisplay does not look at the flag.
  f.fs->value_edit(3)->setText("x");
  f.set_values();
  EXPECT_EQ(f.fs->value_edit(3)->text(), "0.0000");
  app().quitting = false;
}

TEST_F(panels_window, values_outside_their_range_never_index_a_control) {
  start_program();
  panel_block b;
  b.fList[0] = 9;
  b.fList[1] = -3;
  b.fMode[4] = 7;
  b.fMode[5] = 1;  // the substrate's lattice row has one unit only
  b.solve_index = 6;
  b.focused_index = 12;
  substrate().read(b);
  film().read(b);
  for (cWindow* w : {static_cast<cWindow*>(&substrate()), static_cast<cWindow*>(&film())}) {
    w->show();
    activate(*w);  // solves and tries to focus row 12
  }
  substrate().set_values();
  film().set_values();
  film().draw();
  substrate().get_func(7, 1);
  film().get_value(-1, "1");
  EXPECT_EQ(substrate().fs->func_mode(5)->currentIndex(), 0);
  EXPECT_EQ(film().fs->func_mode(5)->currentIndex(), 1);
  EXPECT_EQ(film().fs->func_mode(4)->currentIndex(), 0);
}

TEST_F(panels_window, a_restart_with_no_field_focused_shows_the_solved_layers) {
  start_program();
  make_InP_substrate();
  substrate().take_focus();  // no substrate field keeps the focus
  activate(film());
  type_into(film().fs->value_edit(1), "0.47");
  QTest::mouseClick(film().content(), Qt::LeftButton, {}, QPoint(340, 120));  // no film field either
  ASSERT_EQ(film().fs->focused_index, -1);
  app().FileQuit_Action();

  restart();
  EXPECT_EQ(film().fs->focused_index, -1);
  EXPECT_EQ(substrate().fs->focused_index, -1);
  // Nothing takes the focus, yet both windows show their solved layers, not "invalid".
  EXPECT_EQ(substrate().value_static[0]->text(), "InP");
  EXPECT_EQ(film().value_static[0]->text(), "Ga(0.4700)In(0.5300)As");
  EXPECT_EQ(film().fs->value_edit(1)->text(), "0.4700");
}

TEST_F(panels_window, layouts_stand_as_designed) {
  start_program();
  film_window& f = film();
  substrate_window& s = substrate();
  EXPECT_EQ(f.windowTitle(), "Film");
  EXPECT_EQ(s.windowTitle(), "Substrate");
  EXPECT_EQ(f.content()->size(), QSize(388, 275));
  EXPECT_EQ(s.content()->size(), QSize(300, 272));
  EXPECT_NE(f.menu_bar(), nullptr);
  EXPECT_NE(s.menu_bar(), nullptr);
  struct control {
    cWindow* window;
    QWidget* w;
    QRect geometry;
    QString text;  // a button's caption
  };
  const control controls[] = {
      {&f, f.fs, {13, 15, 276, 204}, ""},
      {&f, f.info_button, {297, 35, 80, 20}, "Info"},
      {&f, f.data_button, {297, 67, 80, 20}, "Data"},
      {&f, f.sub_button, {297, 161, 80, 20}, "Substrate"},
      {&f, f.export_PushButton, {298, 193, 80, 20}, "Export"},
      {&f, f.value_static[0], {19, 222, 363, 21}, ""},
      {&f, f.value_static[1], {19, 243, 221, 21}, ""},
      {&s, s.fs, {10, 14, 282, 210}, ""},
      {&s, s.value_static[0], {20, 225, 220, 18}, ""},
      {&s, s.value_static[1], {20, 242, 100, 20}, ""},
  };
  for (const control& c : controls) {
    EXPECT_EQ(c.w->parentWidget(), c.window->content()) << c.w->metaObject()->className();
    EXPECT_EQ(c.w->geometry(), c.geometry) << c.w->metaObject()->className();
    if (auto* b = qobject_cast<QPushButton*>(c.w)) {
      EXPECT_EQ(b->text(), c.text);
    }
    if (auto* l = qobject_cast<QLabel*>(c.w)) {
      // The formula labels may be smaller (the next test).
      if (l != f.value_static[0] && l != s.value_static[0]) {
        EXPECT_EQ(l->font().pointSizeF(), 9.0);
      }
      EXPECT_TRUE(l->alignment() & Qt::AlignLeft);
      EXPECT_FALSE(l->wordWrap());
      EXPECT_EQ(l->textInteractionFlags() & Qt::TextSelectableByMouse, 0);
    }
  }
  // Tab order after the editor: Data, Substrate, Info, Export.
  f.data_button->setFocus(Qt::OtherFocusReason);
  const QPushButton* chain[] = {f.sub_button, f.info_button, f.export_PushButton};
  for (const QPushButton* next : chain) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next) << next->text().toStdString();
  }
}

// Every formula of the factory decimals fits the formula label, in the font
// the label draws it with: a short one at the label's 9 points, a six-element
// alloy typed in at the largest size that fits, and every digit in every place.
TEST_F(panels_window, formula_labels_fit_every_formula_of_the_factory_decimals) {
  start_program();
  ASSERT_EQ(Prefs().dig_comp, 4);
  QStringList six_element;  // each with every digit d: Al(0.dddd)Ga(0.dddd)...
  for (char d = '0'; d <= '9'; ++d) {
    const QString f = "(0." + QString(4, QChar(d)) + ")";
    six_element << "Al" + f + "Ga" + f + "In" + f + "P" + f + "As" + f + "Sb" + f;
  }
  const QString typed = "Al(0.1500)Ga(0.3500)In(0.5000)P(0.5000)As(0.2500)Sb(0.2500)";
  auto fits = [](const QLabel* l) {
    return QFontMetrics(l->font()).horizontalAdvance(l->text()) <= l->contentsRect().width();
  };
  for (panel_window* w : std::initializer_list<panel_window*>{&substrate(), &film()}) {
    SCOPED_TRACE(w->windowTitle().toStdString());
    QLabel* l = w->value_static[0];
    EXPECT_EQ(l->font().pointSizeF(), 9.0) << "the factory GaAs at full size";
    activate(*w);
    func_select* fs = w == &film() ? static_cast<func_select*>(film().fs) : substrate().fs;
    // Row 0 last: a click into the focused field would not select its text.
    for (int row : {1, 2, 3, 0}) type_into(fs->value_edit(row), row == 0 ? "0.3" : "0.5");
    EXPECT_EQ(l->text().toStdString(), typed.toStdString());
    EXPECT_LE(l->font().pointSizeF(), 9.0);
    EXPECT_TRUE(fits(l));
    if (l->font().pointSizeF() < 9.0) {
      QFont bigger = l->font();
      bigger.setPixelSize(QFontInfo(l->font()).pixelSize() + 1);
      EXPECT_GT(QFontMetrics(bigger).horizontalAdvance(typed), l->contentsRect().width())
          << "a pixel larger would fit as well";
    }
    for (const QString& t : six_element) {
      panels::set_formula(l, t);
      EXPECT_TRUE(fits(l)) << t.toStdString();
    }
    panels::set_formula(l, "GaAs");
    EXPECT_EQ(l->font().pointSizeF(), 9.0) << "a short formula back at full size";
  }
}

TEST_F(panels_window, a_substrate_solve_reaches_the_film_only_while_it_is_shown) {
  start_program();
  film_window& f = film();
  pick_mode(f.fs->func_mode(5), 1);  // the mismatch row
  const double a_GaAs = f.pars.a;
  const double on_GaAs = f.pars.f;
  const QString shown = f.fs->value_edit(5)->text();
  ASSERT_NEAR(on_GaAs, 0.0, 1e-9);
  f.hide();

  // A hidden film keeps its mismatch to the old substrate.
  make_InP_substrate();
  EXPECT_EQ(f.pars.f, on_GaAs);
  EXPECT_EQ(f.fs->value_edit(5)->text(), shown);
  // Its next activation catches up.
  activate(f);
  const double on_InP = 100.0 * (1.0 - data_store().a_prop.InP / a_GaAs);
  EXPECT_NEAR(f.pars.f, on_InP, 1e-9);
  EXPECT_LT(f.pars.f, -3.0);
  EXPECT_EQ(f.fs->value_edit(5)->text().toStdString(), format_fixed(f.pars.f, Prefs().dig_f));

  // A shown film follows every substrate solve at once.
  activate(substrate());
  type_into(substrate().fs->value_edit(1), "1");
  type_into(substrate().fs->value_edit(2), "1");  // GaAs again
  EXPECT_NEAR(f.pars.f, 0.0, 1e-9);
  EXPECT_EQ(f.fs->value_edit(5)->text().toStdString(), format_fixed(0.0, Prefs().dig_f));
}

TEST_F(panels_window, a_new_window_starts_from_fresh_sets) {
  start_program();  // both layers solved: valid GaAs, direct
  ASSERT_TRUE(substrate().pars.is_valid);
  ASSERT_TRUE(film().pars.is_valid);
  type_into(film().fs->value_edit(1), "0.5");
  app_teardown();

  // Windows made anew (as at the next start) hold new sets: nothing is valid
  // before their first solve, whatever an earlier window had solved.
  app();
  film_window& f = film();
  substrate_window& s = substrate();
  const par_set* sets[] = {&f.pars, &f.parsLast, &s.pars, &s.parsLast};
  for (const par_set* p : sets) {
    EXPECT_FALSE(p->is_valid);
    EXPECT_TRUE(p->is_indirect);
    EXPECT_EQ(p->wxyz.x[1], 1.0);  // factory GaAs
  }
  EXPECT_NEAR(f.pars.f, 0.0, 1e-9);
  for (QLabel* const* labels : std::initializer_list<QLabel* const*>{f.value_static, s.value_static}) {
    EXPECT_EQ(labels[0]->text(), "invalid");
    EXPECT_EQ(labels[1]->text(), "");
  }
}
