// The Type window driven as a user drives it: the eight boundary rows, live
// typing, the commits and the calls they make into the layer windows, the
// window's keys and clicks, and its block of the state file.

#include <QLabel>
#include <QMenu>
#include <QClipboard>
#include <functional>
#include <string>
#include <vector>

#include "app/Prefs.h"
#include "model/Egtype.h"
#include "../panels/call_watch.h"
#include "../panels/panel_test_util.h"
#include "solver/state_file.h"
#include "typewin/Egtype_window.h"

using namespace paneltest;

namespace {

// The recorder's list is compared in order, so a commit has to solve both layers before it draws
// either one.
const call_list commit_calls = {"substrate.solve", "film.solve", "substrate.draw", "film.draw"};
// A background click solves both layers but draws neither. With a field focused, these two calls
// follow the four of its commit.
const call_list click_calls = {"substrate.solve", "film.solve"};

// A point of the content that no control covers.
const QPoint background(20, 365);

// The texts come in row order, top to bottom. A field that has not been filled contributes an
// empty string, so the list has eight entries either way.
QStringList texts(const Egtype_win& w) {
  QStringList t;
  for (int i = 0; i < 8; ++i) t << w.value_edit(i)->text();
  return t;
}

// The component of its boundary that a row shows and edits.
int component(int row) { return row < 2 ? 0 : row < 6 ? 1 : 2; }
// This is a reference into the live store, so a test can plant a value through it as well as read
// one. Rows 0 and 1 reach x[0], rows 2 to 5 x[1], rows 6 and 7 x[2]; boundary(6), for example, is
// x_bound[6].x[2].
double& boundary(int row) { return Egtype_store().x_bound[row].x[component(row)]; }


}  // namespace

// The recorder is layered over the panel fixture, and its list, calls, keeps growing until a test
// clears it. Tests that compare an exact list therefore clear it just before the action they
// examine.
class type_window : public watching_calls<panel_fixture> {
 protected:
  // The program as it starts, with the Type window then shown and in front.
  Egtype_win& start_with_type_window() {
    start_program();
    Egtype_win& w = Egtype_window();
    activate(w);
    return w;
  }
};

TEST_F(type_window, layout_stands_as_designed) {
  start_program();
  const Egtype_win& w = Egtype_window();
  EXPECT_EQ(w.windowTitle(), "Type");
  EXPECT_EQ(w.content()->size(), QSize(279, 380));
  EXPECT_EQ(w.minimumSize(), w.maximumSize());  // not resizable
  EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_NE(w.menu_bar(), nullptr);

  // A label's number is not its row's number, so each row names its own label: row 0 stands beside
  // label 2, and row 5 beside label 0.
  struct row_case {
    int field_top;
    int label;
    int label_top;
    const char* text;
  };
  const row_case rows[8] = {
      {55, 2, 57, "Al(w)Ga(1-w)As: w>"},  {94, 4, 94, "Al(w)Ga(1-w)Sb: w>"},  {132, 1, 133, "Al(x)In(1-x)P: x>"},
      {169, 3, 170, "Al(x)In(1-x)As: x>"}, {206, 5, 211, "Al(x)In(1-x)Sb: x>"}, {243, 0, 245, "Ga(x)In(1-x)P: x>"},
      {283, 6, 283, "GaP(1-y)As(y): y<"},  {322, 7, 322, "GaP(1-y)Sb(y): y<"},
  };
  for (int i = 0; i < 8; ++i) {
    const row_case& r = rows[i];
    EXPECT_EQ(w.value_edit(i)->geometry(), QRect(159, r.field_top, 100, 22)) << "row " << i;
    EXPECT_EQ(w.value_edit(i)->index, i);
    const QLabel* l = w.label_static(r.label);
    EXPECT_EQ(l->geometry(), QRect(13, r.label_top, 140, 20)) << "row " << i;
    EXPECT_EQ(l->text(), r.text) << "row " << i;
    // Alignment is a set of flags, so the right-align bit is tested alone and a vertical flag may
    // be set beside it.
    EXPECT_TRUE(l->alignment() & Qt::AlignRight) << "row " << i;
  }
  EXPECT_EQ(w.StaticText1()->text(), "Indirect Compositions");
  EXPECT_EQ(w.StaticText1()->geometry(), QRect(39, 23, 169, 20));
  EXPECT_TRUE(w.StaticText1()->font().italic());
  // An index outside the rows or labels gives a null pointer, which a caller has to check before
  // using the result.
  EXPECT_EQ(w.value_edit(8), nullptr);
  EXPECT_EQ(w.label_static(-1), nullptr);
}

TEST_F(type_window, factory_rows_show_normal_decimals_and_the_focused_row_more) {
  Egtype_win& w = start_with_type_window();
  EXPECT_EQ(texts(w), (QStringList{"0.4400", "0.4400", "0.5000", "0.5000", "0.5000", "0.7000", "0.5000", "0.5000"}));
  // A window shown for the first time has no field focused.
  EXPECT_EQ(QApplication::focusWidget(), &w);
  EXPECT_EQ(w.focused_index, -1);
  EXPECT_TRUE(calls.empty());

  click(w.value_edit(5));
  EXPECT_EQ(w.focused_index, 5);
  // Focus changes the decimals of its own row alone: row 5 goes from 0.7000 to 0.70000 while the
  // other seven keep four decimals.
  EXPECT_EQ(texts(w), (QStringList{"0.4400", "0.4400", "0.5000", "0.5000", "0.5000", "0.70000", "0.5000", "0.5000"}));
  EXPECT_EQ(w.value_edit(5)->selectedText(), "0.70000");
  EXPECT_TRUE(calls.empty());  // gaining the focus commits nothing
}

TEST_F(type_window, display_rounds_half_away_from_zero_and_paints_white) {
  Egtype_win& w = start_with_type_window();
  struct digit_case {
    const char* name;
    double value;
    bool focused;
    const char* shown;
  };
  // 0.25 is exact in binary, so at one decimal it is a true tie: rounding half to even would show
  // 0.2, while the window must show 0.3. The negative case tells rounding away from zero from
  // rounding upwards, which would give -0.2.
  const digit_case cases[] = {
      {"half up", 0.25, false, "0.3"},
      {"negative half", -0.25, false, "-0.3"},
      {"focused keeps two", 0.25, true, "0.25"},
      {"above one", 1.5, false, "1.5"},
  };
  Prefs().dig_comp = 1;
  Prefs().foc_dig_comp = 2;
  for (const digit_case& c : cases) {
    boundary(3) = c.value;
    // The index is set directly, with no focus event, so set_values() alone decides between one
    // decimal and two.
    w.focused_index = c.focused ? 3 : -1;
    // The field starts yellow so that the colour check below proves set_values() repaints it.
    w.value_edit(3)->set_back_color(Qt::yellow);
    w.set_values();
    EXPECT_EQ(w.value_edit(3)->text(), c.shown) << c.name;
    EXPECT_EQ(colour_code(w.value_edit(3)), 0) << c.name;
    EXPECT_EQ(boundary(3), c.value) << c.name << ": showing changes no value";
  }
}

TEST_F(type_window, typing_stores_the_leading_number_at_every_keystroke) {
  Egtype_win& w = start_with_type_window();
  struct typing_case {
    const char* name;
    int row;
    const char* typed;  // replaces the selected text
    double stored;
  };
  const typing_case cases[] = {
      {"plain", 0, "0.41", 0.41},          {"beyond one", 2, "1.5", 1.5},
      {"negative", 6, "-0.2", -0.2},       {"letters", 7, "abc", 0.0},
      {"trailing junk", 4, "0.3x1", 0.3},  {"exponent", 1, "5e-1", 0.5},
  };
  for (const typing_case& c : cases) {
    // A copy of the whole boundary, taken before typing, shows that the three components the row
    // does not edit stay as they were.
    const comp before = Egtype_store().x_bound[c.row];
    click(w.value_edit(c.row));
    // Clicking moves the focus from the row of the previous case. Whatever calls that made are
    // dropped here, leaving the list to the keystrokes.
    calls.clear();
    QTest::keyClicks(w.value_edit(c.row), c.typed);
    EXPECT_EQ(boundary(c.row), c.stored) << c.name;
    EXPECT_EQ(w.value_edit(c.row)->text(), c.typed) << c.name << ": shown as typed until the commit";
    for (int k = 0; k < 4; ++k)
      if (k != component(c.row)) {
        EXPECT_EQ(Egtype_store().x_bound[c.row].x[k], before.x[k]) << c.name << " " << k;
      }
    EXPECT_TRUE(calls.empty()) << c.name << ": a keystroke solves nothing";
  }
  // Clearing the field stores 0.
  QTest::keyClick(w.value_edit(1), Qt::Key_A, Qt::ControlModifier);
  // The last case typed in row 1, so that row still has the focus and the whole of its text is
  // selected when Backspace arrives.
  QTest::keyClick(w.value_edit(1), Qt::Key_Backspace);
  EXPECT_EQ(boundary(1), 0.0);

  // Rows outside 0..7 change nothing.
  const Egtype kept = Egtype_store();
  // These calls bypass the fields, because no field has such an index. The full comparison below
  // would also catch a write that landed in a neighbouring row.
  w.get_value(8, "0.9");
  w.get_value(-1, "0.9");
  for (int i = 0; i < 8; ++i)
    for (int k = 0; k < 4; ++k) EXPECT_EQ(Egtype_store().x_bound[i].x[k], kept.x_bound[i].x[k]);
}

TEST_F(type_window, contextual_menu_edits_store_at_once) {
  Egtype_win& w = start_with_type_window();
  EditQuant* f = w.value_edit(2);
  struct menu_case {
    const char* name;
    const char* clipboard;
    const char* entry;
    double stored;
  };
  const menu_case cases[] = {
      {"paste", "0.61 eV", "Paste", 0.61},
      {"delete", "", "Delete", 0.0},
      {"cut", "", "Cut", 0.0},
  };
  for (const menu_case& c : cases) {
    // Starting from 0.5 each time makes a stored 0 the work of Delete or Cut and not a leftover of
    // the case before.
    boundary(2) = 0.5;
    // The window takes the focus back so that building the menu has to move it into the field
    // again; otherwise the second and third cases would start with the field already focused.
    w.take_focus();
    QApplication::clipboard()->setText(c.clipboard);
    QMenu menu;
    f->construct_contextual_menu(menu);  // the field takes the focus first
    ASSERT_EQ(w.focused_index, 2) << c.name;
    // Delete and Cut act on the selection, which covers the whole text once the field gains the
    // focus, so the field empties and 0 is stored. Paste replaces that text, and the leading
    // number of "0.61 eV" is kept.
    f->contextual_menu_action(c.entry);
    EXPECT_EQ(boundary(2), c.stored) << c.name;
  }
}

// Every key and click of the window, through real events, with the calls it
// makes into the layer windows.
struct event_case {
  const char* name;
  int focused_before;  // row clicked first; -1: the window holds the focus
  std::function<void(Egtype_win&)> act;
  call_list calls;
  int focused_after;  // row whose field has the focus; -1: the window itself
};

// GoogleTest finds this overload by name and prints the case's name in a failure. Without it the
// parameter would appear as a dump of raw bytes.
void PrintTo(const event_case& c, std::ostream* os) { *os << c.name; }

// Keys go to the widget that has the focus, as from a keyboard, and to the window itself when no
// widget has it. A case with no focused field thus exercises the window's own key handling.
void key(Egtype_win& w, Qt::Key k, Qt::KeyboardModifiers m = {}) {
  QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &w;
  QTest::keyClick(target, k, m);
}

class type_window_events : public type_window, public ::testing::WithParamInterface<event_case> {};

TEST_P(type_window_events, make_the_calls_of_a_commit) {
  const event_case& c = GetParam();
  Egtype_win& w = start_with_type_window();
  if (c.focused_before >= 0) click(w.value_edit(c.focused_before));
  // The calls of start-up and of the focusing click are dropped, so the list compared below
  // belongs to the action alone.
  calls.clear();
  c.act(w);
  EXPECT_EQ(calls, c.calls);
  // The cast gives both branches one type; pointers to two different widget classes have no common
  // type in a conditional expression.
  QWidget* want = c.focused_after >= 0 ? static_cast<QWidget*>(w.value_edit(c.focused_after)) : &w;
  EXPECT_EQ(QApplication::focusWidget(), want);
  EXPECT_EQ(w.focused_index, c.focused_after);
  // Seven characters are one digit, the point and five decimals, as in 0.50000; an unfocused row
  // has six. The count relies on the table leaving every boundary between 0 and 10.
  if (c.focused_after >= 0) {
    // The focused field shows the focused decimals with its whole text selected.
    EXPECT_EQ(w.value_edit(c.focused_after)->text().size(), 7);
    EXPECT_EQ(w.value_edit(c.focused_after)->selectedText(), w.value_edit(c.focused_after)->text());
  }
}

// Where a commit moves the focus, the next row is (row + 1) modulo 8: row 3 goes to 4 and row 7 to
// 0, for Backtab as for Tab. A background click instead hands the focus to the window, so its
// final index is -1.
const event_case event_cases[] = {
    {"tab moves to the next row", 0, [](Egtype_win& w) { key(w, Qt::Key_Tab); }, commit_calls, 1},
    {"tab in the last row wraps", 7, [](Egtype_win& w) { key(w, Qt::Key_Tab); }, commit_calls, 0},
    {"backtab moves on like tab", 3, [](Egtype_win& w) { key(w, Qt::Key_Backtab, Qt::ShiftModifier); },
     commit_calls, 4},
    {"return twice commits twice in place", 2,
     [](Egtype_win& w) {
       key(w, Qt::Key_Return);
       // The first Return leaves the focus in row 2, so the second reaches the same field and
       // commits again although nothing was typed: eight calls in all.
       key(w, Qt::Key_Return);
     },
     commit_calls + commit_calls, 2},
    {"enter does not commit", 2, [](Egtype_win& w) { key(w, Qt::Key_Enter, Qt::KeypadModifier); }, {}, 2},
    {"up with no field focuses the bottom row", -1, [](Egtype_win& w) { key(w, Qt::Key_Up); }, {}, 7},
    {"down with no field focuses the top row", -1, [](Egtype_win& w) { key(w, Qt::Key_Down); }, {}, 0},
    {"up in a field stays there", 3, [](Egtype_win& w) { key(w, Qt::Key_Up); }, {}, 3},
    {"tab with no field does nothing", -1, [](Egtype_win& w) { key(w, Qt::Key_Tab); }, {}, -1},
    {"background click with no field solves", -1,
     [](Egtype_win& w) { QTest::mouseClick(w.content(), Qt::LeftButton, {}, background); }, click_calls, -1},
    {"background click commits the field first", 4,
     [](Egtype_win& w) { QTest::mouseClick(w.content(), Qt::LeftButton, {}, background); },
     commit_calls + click_calls, -1},
    {"right click keeps the field", 4,
     [](Egtype_win& w) {
       context_click(w.content(), background);
       QTest::mouseClick(w.content(), Qt::RightButton, {}, background);
     },
     {}, 4},
    {"right click with no field does nothing", -1,
     [](Egtype_win& w) { QTest::mouseClick(w.content(), Qt::RightButton, {}, background); }, {}, -1},
    {"click on a label is no background click", -1,
     [](Egtype_win& w) { QTest::mouseClick(w.label_static(2), Qt::LeftButton); }, {}, -1},
};

INSTANTIATE_TEST_SUITE_P(Table, type_window_events, ::testing::ValuesIn(event_cases),
                         [](const ::testing::TestParamInfo<event_case>& i) {
                           // GoogleTest accepts only letters, digits and underscores in a
                           // parameter's name. Only spaces are replaced here, so a case name with
                           // a comma or a hyphen would not be accepted, and names must stay
                           // unique.
                           std::string n = i.param.name;
                           for (char& ch : n)
                             if (ch == ' ') ch = '_';
                           return n;
                         });

TEST_F(type_window, a_boundary_edit_relabels_the_film) {
  start_program();
  // The film at Al(0.43)Ga(0.57)As: just on the direct side of 0.44.
  EditQuant* w_row = film().fs->value_edit(0);
  click(w_row);  // the row has the focus already: the click leaves a cursor, not a selection
  w_row->selectAll();
  QTest::keyClicks(w_row, "0.43");
  QTest::keyClick(w_row, Qt::Key_Return);
  ASSERT_NEAR(film().pars.wxyz.x[0], 0.43, 1e-9);
  // An empty label means a direct gap. It is checked first so that the later "indirect" can come
  // only from the boundary edit.
  ASSERT_EQ(film().value_static[1]->text(), "");

  Egtype_win& w = Egtype_window();
  activate(w);
  click(w.value_edit(0));
  QTest::keyClicks(w.value_edit(0), "0.40");
  // Stored before any commit: a solve meanwhile already uses it.
  film().solve();
  // Solving and drawing are separate steps: 0.43 now lies above the typed 0.40, so the result is
  // indirect while the label still shows the previous drawing.
  EXPECT_TRUE(film().pars.is_indirect);
  EXPECT_EQ(film().value_static[1]->text(), "");  // not redrawn yet

  QTest::keyClick(w.value_edit(0), Qt::Key_Tab);
  EXPECT_EQ(film().value_static[1]->text(), "indirect");
  // Tab moved the focus on to row 1, so row 0 is back at four decimals. After Return further down
  // it keeps the focus and shows 0.45000.
  EXPECT_EQ(w.value_edit(0)->text(), "0.4000");

  click(w.value_edit(0));
  QTest::keyClicks(w.value_edit(0), "0.45");
  QTest::keyClick(w.value_edit(0), Qt::Key_Return);
  EXPECT_EQ(film().value_static[1]->text(), "");
  EXPECT_FALSE(film().pars.is_indirect);
  EXPECT_EQ(w.value_edit(0)->text(), "0.45000");

  // Leaving for another window commits too (Return left the text selected).
  QTest::keyClicks(w.value_edit(0), "0.4");
  // Cleared after typing, so the list holds just the commit caused by the film window coming to
  // the front.
  calls.clear();
  activate(film());
  EXPECT_EQ(calls, commit_calls);
  EXPECT_EQ(w.focused_index, -1);
  EXPECT_EQ(film().value_static[1]->text(), "indirect");
}

TEST_F(type_window, showing_or_focusing_a_boundary_never_rounds_it) {
  Egtype_win& w = start_with_type_window();
  boundary(6) = 0.123456789;
  w.set_values();
  click(w.value_edit(6));
  EXPECT_EQ(w.value_edit(6)->text(), "0.12346");
  // Both keys commit with the rounded text 0.12346 on display. A commit that read the field again
  // would store that text and lose the remaining digits; the stored value changes through editing,
  // not through committing.
  QTest::keyClick(w.value_edit(6), Qt::Key_Return);
  QTest::keyClick(w.value_edit(6), Qt::Key_Tab);
  EXPECT_EQ(boundary(6), 0.123456789);
}

TEST_F(type_window, activation_shows_the_current_decimal_settings) {
  Egtype_win& w = start_with_type_window();
  // Another window has to be in front first, or activating the Type window later would be no
  // change and would trigger no redraw.
  activate(film());
  Prefs().dig_comp = 2;
  EXPECT_EQ(w.value_edit(0)->text(), "0.4400");  // nothing redraws it meanwhile
  activate(w);
  EXPECT_EQ(w.value_edit(0)->text(), "0.44");
  EXPECT_TRUE(calls.empty());
}

TEST_F(type_window, factory_and_organize_places_are_hidden) {
  start_program();
  Egtype_win& w = Egtype_window();
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(w.pos(), QPoint(20, 60));
  // The window starts hidden, so it is shown first; otherwise the hidden check after Organize
  // would pass without Organize doing anything.
  w.show_front();
  app().ViewOrganize_Action();
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(w.pos(), QPoint(60, 100));
}

// The block as stored comes back byte for byte, whether the window was
// stored hidden or shown; a window stored shown is shown filled at start-up.
class type_window_block : public type_window, public ::testing::WithParamInterface<bool> {};

TEST_P(type_window_block, round_trips_byte_for_byte) {
  const bool shown = GetParam();
  state_values s;
  Egtype& e = s.Egtype_blk.store;
  // All four components get values, including the three that row 0 does not show, so a block
  // rebuilt from the displayed texts would not match.
  e.x_bound[0].set(0.123456789, 0.9, 1, 0.25);
  e.x_bound[3].x[1] = -0.25;
  e.x_bound[7].x[2] = 1.5;
  // The place is given as Top, then Left.
  s.Egtype_blk.window = {130, 210, shown};
  const std::vector<std::uint8_t> bytes = write_state(s);
  QFile f(dir.path() + "/Quennet_Data");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
  // Closing flushes the buffered bytes to disk before the program starts and reads the file.
  f.close();

  start();
  Egtype_win& w = Egtype_window();
  // A window stored hidden has not been filled yet: its eight empty texts joined by spaces make
  // the seven spaces expected below.
  EXPECT_EQ(w.isVisible(), shown);
  // Filled as soon as it is shown, before it is ever activated.
  EXPECT_EQ(texts(w).join(' ').toStdString(),
            shown ? "0.1235 0.4400 0.5000 -0.2500 0.5000 0.7000 0.5000 1.5000" : "       ");
  // Bringing the film to the front makes the later activation of the Type window a real change of
  // window.
  activate(film());
  EXPECT_TRUE(calls.empty());
  if (shown) {
    // Its first activation gives no field the focus.
    activate(w);
    EXPECT_EQ(QApplication::focusWidget(), &w);
    EXPECT_EQ(w.focused_index, -1);
    EXPECT_TRUE(calls.empty());
  }
  ASSERT_TRUE(app().write());
  const QByteArray saved = file_bytes();
  const auto at = static_cast<int>(state_file::Egtype_offset);
  const auto size = static_cast<int>(state_file::Egtype_size);
  // The comparison is on bytes because 0.123456789 and a value rounded to the displayed 0.1235
  // would look alike in the field. Hex text makes a differing byte readable in a failure.
  EXPECT_EQ(saved.mid(at, size).toHex(' '),
            QByteArray(reinterpret_cast<const char*>(bytes.data()) + at, size).toHex(' '));
}

INSTANTIATE_TEST_SUITE_P(Stored, type_window_block, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "shown" : "hidden"; });

TEST_F(type_window, a_restart_brings_the_window_back_as_left) {
  Egtype_win& w = start_with_type_window();
  click(w.value_edit(5));
  QTest::keyClicks(w.value_edit(5), "0.66");
  w.move(w.pos() + QPoint(11, 5));
  // The position is read back after the move, so the comparison after the restart is with where
  // the window really ended up.
  const QPoint place = w.pos();
  // No key commits 0.66 before quitting; typing has already put it in the store.
  app().FileQuit_Action();

  app_teardown();
  // The store outlives the torn-down program within this process, so 0.66 could survive in memory.
  // Resetting it brings row 5 back to 0.7, and 0.66 can then return only by being read.
  Egtype_store().make();  // the store must come from the file
  start();
  Egtype_win& again = Egtype_window();
  EXPECT_TRUE(again.isVisible());
  EXPECT_EQ(again.pos(), place);
  // Four decimals show that the restored window has no focused row, although row 5 had the focus
  // on quitting.
  EXPECT_EQ(again.value_edit(5)->text(), "0.6600");
  EXPECT_EQ(boundary(5), 0.66);
}
