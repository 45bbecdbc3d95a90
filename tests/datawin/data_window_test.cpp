// The Data window driven as a user drives it: showing it, typing into its
// cells, the keys, presses on its background, the Type button, its place and
// the state file across a restart.

#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/App.h"
#include "data_test_util.h"
#include "export/export_window.h"
#include "export/func_select_export.h"
#include "model/numfmt.h"
#include "solver/state_file.h"
#include "tests/app/app_test_util.h"
#include "tests/panels/call_watch.h"
#include "typewin/Egtype_window.h"

using namespace datatest;
using paneltest::activate;
using paneltest::type_into;

namespace {

// Row numbers as the tests below use them: row 4 is the energy gap in both windows, and in the
// Film window row 0 takes the composition and row 5 the lattice entry, shown as mismatch once its
// mode is picked.
QString film_text(int row) { return film().fs->value_edit(row)->text(); }
QString substrate_text(int row) { return substrate().fs->value_edit(row)->text(); }

// Column 4 holds the single c cell, so its row loop stops after row 0; the other four columns have
// nine rows, which makes 4 * 9 + 1 = 37 fields.
bool every_field_filled() {
  for (int col = 0; col <= 4; ++col)
    for (int row = 0; row < (col == 4 ? 1 : 9); ++row)
      if (data_window().value_edit(row, col)->text().isEmpty()) return false;
  return true;
}

// The existence test comes first, so the window is asked for its visibility only when there is
// one.
bool type_window_shown() { return Egtype_window_exists() && Egtype_window().isVisible(); }

// The bytes must form a readable state file, because the result is dereferenced directly. The span
// merely views the bytes of b during the call; the values are returned as a copy.
state_values stored_state(const QByteArray& b) {
  return *read_state(std::span(reinterpret_cast<const std::uint8_t*>(b.constData()), b.size()));
}

using data_win_test = data_fixture;

}  // namespace

TEST_F(data_win_test, view_data_shows_a_filled_grid_and_stores_and_solves_nothing) {
  start_program();
  EXPECT_FALSE(dw().isVisible()) << "factory state: hidden";
  // The fields get their text from a draw, and a program that starts with the window hidden has
  // not drawn them yet.
  for (int col = 0; col <= 4; ++col) EXPECT_TRUE(dw().value_edit(0, col)->text().isEmpty()) << "never shown yet";
  const std::vector<double> before = block_values();

  app().ViewData_Action();
  // The window system activates a window asynchronously, so the test waits here; the focus checks
  // below would otherwise look at a window that is not yet active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dw()));
  EXPECT_TRUE(every_field_filled());
  EXPECT_EQ(dw().value_edit(4, 0)->text(), "0.5653");
  EXPECT_EQ(dw().value_edit(4, 1)->text(), "1.4240");
  EXPECT_EQ(dw().value_editc()->text(), "0.20");
  // The first activation puts the focus into no field.
  EXPECT_EQ(focused_field(), nullptr);
  // The pair -1, -1 is the record's value for no cell being edited.
  EXPECT_EQ(dw().focused_index, -1);
  EXPECT_EQ(dw().focused_col, -1);
  EXPECT_EQ(dw().recomputations, 0);
  EXPECT_EQ(block_values(), before);

  // The Film window's Data button shows the same window again.
  data_win* first = &dw();
  // The Film window is brought forward first, so that the button has to put the Data window in
  // front again. Comparing addresses then shows that no second window was made.
  activate(film());
  QTest::mouseClick(film().data_button, Qt::LeftButton);
  EXPECT_TRUE(QTest::qWaitForWindowActive(&dw()));
  EXPECT_EQ(&dw(), first);
  EXPECT_EQ(block_values(), before);
}

TEST_F(data_win_test, a_committed_gap_shows_in_the_substrate_and_film_at_once) {
  show_data();
  const std::vector<double> before = block_values();
  EXPECT_EQ(substrate_text(4), "1.4240");
  type_into(dw().value_edit(4, 1), "1.5");  // the GaAs gap

  std::vector<double> expected = before;
  // Block order runs column by column, nine values each: the gap column starts at 9 and GaAs is
  // row 4, so the value sits at index 13.
  expected[9 + 4] = 1.5;
  EXPECT_EQ(block_values(), expected);
  EXPECT_EQ(substrate_text(4), "1.5000");
  EXPECT_EQ(film_text(4), "1.5000");
  // Three characters were typed but one Return pressed, and the count follows the commit, not the
  // keystrokes.
  EXPECT_EQ(dw().recomputations, 1);
  EXPECT_EQ(focused_field(), dw().value_edit(4, 1)) << "Return keeps the focus";
}

TEST_F(data_win_test, an_edited_lattice_constant_shows_in_the_film_mismatch) {
  start_program();
  // Film Al(0.5)Ga(0.5)As on the GaAs substrate, its lattice row as mismatch.
  paneltest::pick_mode(film().fs->func_mode(5), 1);
  EditQuant* w = film().fs->value_edit(0);  // focused already: a click would not select its text
  // With the whole text selected, the typed characters replace it instead of being inserted into
  // it.
  w->selectAll();
  QTest::keyClicks(w, "0.5");
  QTest::keyClick(w, Qt::Key_Return);
  ASSERT_EQ(film().value_static[0]->text(), "Al(0.5000)Ga(0.5000)As");
  const QString mismatch_before = film_text(5);

  activate(dw());
  type_into(dw().value_edit(4, 0), "0.56");  // GaAs
  // The GaAs constant enters twice, as the substrate itself and as half of the film's average, so
  // both have to be solved anew. The AlAs half is read from the store. As an example of the
  // formula, a film constant of 0.563 would give 100 * (1 - 0.56 / 0.563) = 0.533.
  const double a_film = 0.5 * (data_store().a_prop.AlAs + 0.56);
  const double f = 100.0 * (1.0 - 0.56 / a_film);
  EXPECT_EQ(film_text(5).toStdString(), format_fixed(good_round(f, 3), 3));
  // Guards against a pass in which the edit had no visible effect because the old text already
  // matched.
  EXPECT_NE(film_text(5), mismatch_before);
}

// Tab and Down move to the next row, Up to the one before, wrapping at the
// ends and never leaving the column; every move commits once.
TEST_F(data_win_test, Tab_Up_and_Down_wrap_within_each_column) {
  show_data();
  const struct {
    const char* name;
    int col;
  } columns[] = {{"a", 0}, {"Eg", 1}, {"bx", 2}, {"by", 3}};
  for (const auto& c : columns) {
    SCOPED_TRACE(c.name);
    click(dw().value_edit(0, c.col));
    // Read after the click, so that what the click itself may commit on leaving the previous
    // column's cell is not counted.
    int runs = dw().recomputations;
    int row = 0;
    // A step of 8 is one row up modulo 9: from row 0, (0 + 8) % 9 = 8. Nine Tabs lead from row 0
    // round to row 0, Up goes to 8, Down back to 0, and two more Ups to 8 and 7. That makes 13
    // moves, and so 13 commits, per column.
    const struct {
      Qt::Key key;
      int step;
      int times;
    } moves[] = {{Qt::Key_Tab, 1, 9}, {Qt::Key_Up, 8, 1}, {Qt::Key_Down, 1, 1}, {Qt::Key_Up, 8, 2}};
    for (const auto& m : moves) {
      for (int n = 0; n < m.times; ++n) {
        // The key goes to whichever field has the focus now, since the previous key moved it.
        QTest::keyClick(QApplication::focusWidget(), m.key);
        row = (row + m.step) % 9;
        // An assertion that stops the test, because the lines below dereference the focused field
        // and later keys depend on being in the right row.
        ASSERT_EQ(focused_field(), dw().value_edit(row, c.col)) << "key " << m.key << " to row " << row;
        EXPECT_EQ(dw().focused_index, row);
        EXPECT_EQ(dw().focused_col, c.col);
        EXPECT_EQ(dw().recomputations, ++runs);
        // The newly entered cell has its whole text selected, so the next typing replaces the
        // number.
        EXPECT_EQ(focused_field()->selectedText(), focused_field()->text());
      }
    }
  }
}

TEST_F(data_win_test, Tab_Up_and_Down_in_c_select_its_text_and_commit_nothing) {
  show_data();
  EditQuant* c = dw().value_editc();
  click(c);
  for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Up, Qt::Key_Down}) {
    // Placing the cursor drops the selection that the click or the previous key left, so a full
    // selection afterwards must come from this key.
    c->setCursorPosition(1);  // nothing selected
    QTest::keyClick(c, key);
    EXPECT_EQ(focused_field(), c) << key;
    EXPECT_EQ(c->selectedText(), c->text()) << key;
    EXPECT_EQ(dw().recomputations, 0) << key;
    EXPECT_EQ(dw().focused_col, 4);
  }
}

TEST_F(data_win_test, Return_commits_in_place_each_time) {
  show_data();
  // The param pointers aim into the store itself, so each comparison below reads the value as it
  // is at that moment.
  const struct {
    const char* name;
    int row, col;
    const char* text;
    const double* param;
  } cases[] = {
      {"InP gap", 2, 1, "1.3", &data_store().Eg0_prop.InP},
      {"c", 0, 4, "0.35", &data_store().dE_prop.c},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EditQuant* f = dw().value_edit(c.row, c.col);
    click(f);
    const int runs = dw().recomputations;
    // No selectAll is needed: the click has selected the cell's text, and the first key replaces
    // it.
    QTest::keyClicks(f, c.text);
    EXPECT_EQ(*c.param, parse_number(c.text)) << "stored while typing";
    EXPECT_EQ(dw().recomputations, runs) << "typing solves nothing";
    QTest::keyClick(f, Qt::Key_Return);
    EXPECT_EQ(dw().recomputations, runs + 1);
    // The second Return finds an unchanged text and still recomputes; a commit does not depend on
    // a difference.
    QTest::keyClick(f, Qt::Key_Return);
    EXPECT_EQ(dw().recomputations, runs + 2);
    EXPECT_EQ(focused_field(), f);
    EXPECT_EQ(dw().focused_index, c.row);
    EXPECT_EQ(dw().focused_col, c.col);
    EXPECT_EQ(f->selectedText(), f->text());
    EXPECT_EQ(*c.param, parse_number(c.text));
  }
  // The c cell was the last case and still has the focus, hence three decimals instead of the
  // usual two.
  EXPECT_EQ(dw().value_editc()->text(), "0.350");
}

TEST_F(data_win_test, Enter_Escape_Left_and_Right_do_nothing) {
  show_data();
  const std::vector<double> before = block_values();
  const struct {
    const char* name;
    int row, col;
  } fields[] = {{"GaAs lattice constant", 4, 0}, {"c", 0, 4}};
  for (const auto& fc : fields) {
    EditQuant* f = dw().value_edit(fc.row, fc.col);
    click(f);
    const int runs = dw().recomputations;
    const QString shown = f->text();
    // Qt tells the keypad's Key_Enter from the main Key_Return; of the two, Return is the one that
    // commits here.
    for (Qt::Key key : {Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Left, Qt::Key_Right}) {
      QTest::keyClick(f, key);
      EXPECT_EQ(focused_field(), f) << fc.name << " key " << key;
      EXPECT_EQ(dw().recomputations, runs) << fc.name << " key " << key;
      EXPECT_EQ(f->text(), shown) << fc.name << " key " << key;
      EXPECT_EQ(dw().focused_col, fc.col);
      EXPECT_FALSE(type_window_shown()) << "the Type button is never pressed by a key";
    }
  }
  EXPECT_EQ(block_values(), before);
}

// The window's own key handler: Up and Down focus the first and the last
// row of the record's column, whatever its row; every key is consumed.
TEST_F(data_win_test, window_keys_follow_the_record_column) {
  show_data();
  const struct {
    const char* name;
    int col;
    EditQuant *up, *down;
  } cases[] = {
      {"no column", -1, nullptr, nullptr},
      {"Eg column", 1, dw().value_edit(0, 1), dw().value_edit(8, 1)},
      {"c column", 4, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    for (int code : {30, 31}) {
      // The press must come before the record is set, because it resets the record to -1. It also
      // takes the focus out of the fields, so a field focused afterwards was focused by the
      // handler.
      click_background();
      // Row 5 is neither end of a column, so landing in row 0 or 8 shows that the recorded row
      // plays no part.
      dw().focused_index = 5;
      dw().focused_col = c.col;
      EXPECT_TRUE(dw().Event_KeyDown(code)) << c.name;
      EXPECT_EQ(focused_field(), code == 30 ? c.up : c.down) << c.name << " code " << code;
    }
  }
  // By now the record names column 4, which has no row to move to; these codes must still be
  // reported as handled.
  for (int code : {0, 9, 13, 27, 65}) EXPECT_TRUE(dw().Event_KeyDown(code)) << code;
}

TEST_F(data_win_test, background_presses) {
  show_data();
  const struct {
    const char* name;
    Qt::MouseButton button;
    bool commits;
  } cases[] = {{"plain press commits", Qt::LeftButton, true}, {"contextual press changes nothing", Qt::RightButton, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EditQuant* f = dw().value_edit(3, 2);  // GaInAs
    click(f);
    f->selectAll();
    QTest::keyClicks(f, "0.5");
    // Typing has stored 0.5 already but solved nothing, so any increase after this point belongs
    // to the press.
    const int runs = dw().recomputations;
    click_background(c.button);
    EXPECT_EQ(dw().recomputations, runs + (c.commits ? 1 : 0));
    EXPECT_EQ(focused_field(), c.commits ? nullptr : f);
    EXPECT_EQ(dw().focused_col, c.commits ? -1 : 2);
    // A commit redraws the cell from the store with its unfocused decimals, while the contextual
    // press leaves the typed characters as they stand.
    EXPECT_EQ(f->text(), c.commits ? "0.5000" : "0.5");
    EXPECT_EQ(data_store().dE_prop.GaInAs, 0.5);
  }
  // With no field being edited a press only redisplays.
  click_background();
  // The contextual case left its cell in edit, so the press above commits and leaves it first. The
  // count is taken after that, when no cell is being edited.
  const int runs = dw().recomputations;
  // Text put into a cell that is not being edited does not reach the store, so the redraw brings
  // the parameter back in place of the x.
  dw().value_edit(0, 0)->setText("x");
  click_background();
  EXPECT_EQ(dw().recomputations, runs);
  EXPECT_EQ(dw().value_edit(0, 0)->text(), "0.5451");
}

// Each keystroke stores what the text reads so far; only the field being
// edited stores, and nothing solves until the commit.
TEST_F(data_win_test, typing_stores_every_keystroke_and_solves_nothing) {
  show_data();
  EditQuant* f = dw().value_edit(5, 3);  // InPSb
  click(f);
  // A text that is no complete number yet reads as 0: "-" has no digits, and "-0" and "-0." give a
  // zero that compares equal to 0 whatever its sign. From "-0.2" on the value follows the text.
  const struct {
    char key;
    double stored;
  } keys[] = {{'-', 0}, {'0', 0}, {'.', 0}, {'2', -0.2}, {'5', -0.25}};
  const QString film_gap = film_text(4);
  for (const auto& k : keys) {
    QTest::keyClick(f, k.key);
    EXPECT_EQ(data_store().dE_prop.InPSb, k.stored) << "after " << k.key;
  }
  // The text stays exactly as typed; it is padded to the cell's decimals only by the redraw at a
  // commit.
  EXPECT_EQ(f->text(), "-0.25");
  EXPECT_EQ(dw().recomputations, 0);
  EXPECT_EQ(film_text(4), film_gap);

  const double AlP = data_store().a_prop.AlP;
  // The record names row 5 of column 3, so changes of text in other cells must be ignored. Without
  // that rule a redraw would write rounded display texts back into the store.
  dw().value_edit(0, 0)->setText("9");  // not the cell being edited
  dw().value_editc()->setText("9");
  EXPECT_EQ(data_store().a_prop.AlP, AlP);
  EXPECT_EQ(data_store().dE_prop.c, 0.2);
}

// Leaving a cell stores the text the user put into it, a text that reads as
// no finite number as 0; an untouched cell, which shows its parameter rounded
// to the focused decimals, stores nothing.
TEST_F(data_win_test, leaving_a_cell_stores_what_it_holds) {
  show_data();
  // The untouched value has more digits than the focused cell shows: 0.586861234 reads 0.58686
  // there, and storing that text would lose the rest. The other cases start from a nonzero value,
  // so that the 0 they expect must have been written.
  const struct {
    const char* name;
    double value;
    const char* typed;  // nullptr: nothing typed
    double stored;
    const char* shown;
  } cases[] = {
      {"untouched", 0.586861234, nullptr, 0.586861234, "0.5869"},
      {"not a number", 0.58686, "nan", 0, "0.0000"},
      {"infinity", 0.58686, "-inf", 0, "0.0000"},
      {"beyond a double", 0.58686, "1e999", 0, "0.0000"},
  };
  for (const auto& c : cases) {
    // The store is set directly, before the click, so the cell is entered with this value behind
    // it.
    data_store().a_prop.InP = c.value;
    EditQuant* f = dw().value_edit(2, 0);
    click(f);
    if (c.typed) QTest::keyClicks(f, c.typed);
    click_background();
    EXPECT_EQ(data_store().a_prop.InP, c.stored) << c.name;
    EXPECT_EQ(f->text(), c.shown) << c.name;
  }
}

// A pasted text longer than 32767 characters reaches the store whole: here
// its number stands only after 40000 blanks.
TEST_F(data_win_test, a_pasted_text_of_any_length_is_stored_whole) {
  show_data();
  EditQuant* f = dw().value_edit(3, 2);  // GaInAs
  click(f);
  // The paste must replace the old number; were it inserted beside it, the text would read as
  // something else.
  ASSERT_EQ(f->selectedText(), f->text());
  // The text has 40004 characters. If it were cut at 32767, nothing but blanks would remain and
  // the cell would read as 0.
  QApplication::clipboard()->setText(QString(40000, ' ') + "0.75");
  QTest::keyClick(f, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(data_store().dE_prop.GaInAs, 0.75) << "stored at the paste";
  click_background();
  EXPECT_EQ(data_store().dE_prop.GaInAs, 0.75);
  EXPECT_EQ(f->text(), "0.7500");
}

// ---- the recomputation, watched call by call ----

using paneltest::call_list;
using paneltest::operator+;
// The solves come before the draws, so that both windows show results of the edited model. The
// export points are solved but have no draw in the list.
const call_list recomputation = {"substrate.solve", "film.solve", "export.solve", "substrate.draw", "film.draw"};

using data_calls = paneltest::watching_calls<data_fixture>;

// What a user does in the Data window, and the calls into the other windows
// it makes: the whole recomputation in its order for every commit, nothing
// for anything else.
struct call_case {
  const char* name;
  int row, col;  // the cell clicked first; col -1: none
  // Runs after the first cell has been clicked and the call list emptied, so the calls made by
  // that click do not count.
  std::function<void()> act;
  call_list calls;
};

// GoogleTest finds this function by overload lookup and prints the case's name; without it a
// failure would dump the struct's raw bytes.
void PrintTo(const call_case& c, std::ostream* os) { *os << c.name; }

// QTest needs a widget to send to, so the window itself receives the key when nothing has the
// focus.
void key(Qt::Key k, Qt::KeyboardModifiers m = {}) {
  QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &data_window();
  QTest::keyClick(target, k, m);
}

// The fixture chain does not derive from TestWithParam, so the parameter interface is added beside
// it.
class data_window_calls : public data_calls, public ::testing::WithParamInterface<call_case> {};

TEST_P(data_window_calls, of_each_user_action) {
  const call_case& c = GetParam();
  show_data();
  if (c.col >= 0) click(dw().value_edit(c.row, c.col));
  calls.clear();
  c.act();
  // Whole lists are compared, so an extra call, a missing one or a changed order fails alike.
  EXPECT_EQ(calls, c.calls);
}

// The table copies the recomputation list while the program's globals are initialized, so that
// list must be defined above it in the same source file. The actions run later, once the test has
// started the program.
const call_case call_cases[] = {
    {"return_in_a_cell", 3, 2, [] { key(Qt::Key_Return); }, recomputation},
    {"return_twice", 3, 2,
     [] {
       key(Qt::Key_Return);
       key(Qt::Key_Return);
     },
     recomputation + recomputation},
    {"return_in_c", 0, 4, [] { key(Qt::Key_Return); }, recomputation},
    {"typing_then_tab", 4, 1,
     [] {
       QTest::keyClicks(QApplication::focusWidget(), "1.5");
       key(Qt::Key_Tab);
     },
     recomputation},
    {"up_in_the_first_row", 0, 0, [] { key(Qt::Key_Up); }, recomputation},
    {"background_press", 8, 3, [] { click_background(); }, recomputation},
    {"switch_to_the_film_window", 2, 0, [] { activate(film()); }, recomputation},
    {"focus_gain_and_typing", -1, -1,
     [] {
       // The click is part of the action here, not the row's first cell, so the empty list covers
       // gaining the focus as well as typing.
       click(data_window().value_edit(5, 1));
       QTest::keyClicks(QApplication::focusWidget(), "2");
     },
     {}},
    {"tab_in_c", 0, 4, [] { key(Qt::Key_Tab); }, {}},
    {"enter", 3, 2, [] { key(Qt::Key_Enter, Qt::KeypadModifier); }, {}},
    {"contextual_press", 3, 2, [] { click_background(Qt::RightButton); }, {}},
    {"background_press_without_a_cell", -1, -1, [] { click_background(); }, {}},
};

// The name becomes part of the test's name, so it must be unique and consist of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, data_window_calls, ::testing::ValuesIn(call_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The sweep's two points are solved against the edited model at every
// commit, also while the Export window is hidden; they are not redisplayed
// until the window is shown.
TEST_F(data_calls, the_export_points_follow_a_commit_while_the_export_window_is_hidden) {
  show_data();
  export_win& ew = export_window();
  ASSERT_FALSE(ew.isVisible());
  // The hidden window already holds texts, which makes a stale text distinguishable from an empty
  // one further down.
  ASSERT_EQ(ew.fs->value_editi(4)->text(), "1.4240");
  type_into(dw().value_edit(4, 1), "1.5");  // the gap of GaAs, both points' alloy
  EXPECT_EQ(calls, recomputation);
  // The gap comes out of the solver's arithmetic, so it is compared within a tolerance rather than
  // exactly.
  EXPECT_NEAR(ew.parsi.Eg, 1.5, 1e-9);
  EXPECT_NEAR(ew.parsf.Eg, 1.5, 1e-9);
  EXPECT_EQ(ew.fs->value_editi(4)->text(), "1.4240") << "the recomputation does not redisplay it";
  activate(ew);
  EXPECT_EQ(ew.fs->value_editi(4)->text(), "1.5000");
  EXPECT_EQ(ew.fs->value_editf(4)->text(), "1.5000");
}

TEST_F(data_win_test, Type_button_shows_the_one_Type_window) {
  show_data();
  // A default or auto-default button can be pressed by Return in a dialog, and in this window
  // Return has to commit a cell.
  EXPECT_FALSE(dw().Type_button()->isDefault());
  EXPECT_FALSE(dw().Type_button()->autoDefault());
  QTest::mouseClick(dw().Type_button(), Qt::LeftButton);
  ASSERT_TRUE(type_window_shown());
  EXPECT_TRUE(QTest::qWaitForWindowActive(&Egtype_window()));
  QWidget* first = &Egtype_window();
  // The Data window is put in front again, so that the second press has to raise the Type window
  // anew.
  activate(dw());
  QTest::mouseClick(dw().Type_button(), Qt::LeftButton);
  EXPECT_TRUE(QTest::qWaitForWindowActive(&Egtype_window()));
  EXPECT_EQ(&Egtype_window(), first);
}

// The 37 values come back bit for bit (each one ulp off its factory value,
// so no rounding anywhere goes unseen), with the window's place and
// visibility; the visible Data window is filled and the Film window in front.
TEST_F(data_win_test, the_state_file_keeps_values_place_and_visibility) {
  start_program();
  state_values s = stored_state(file_bytes());
  data& d = s.data_blk.store;
  // Each pass changes one value of all four groups, so nine passes cover 36 values, and c follows
  // below. The second argument of nextafter gives only the direction; the step is one
  // representable number.
  for (int k = 0; k < 9; ++k) {
    *d.a_prop.at(k) = std::nextafter(*d.a_prop.at(k), 1.0);
    *d.Eg0_prop.at(k) = std::nextafter(*d.Eg0_prop.at(k), 10.0);
    *d.dE_prop.at_III(k) = std::nextafter(*d.dE_prop.at_III(k), 10.0);
    *d.dE_prop.at_V(k) = std::nextafter(*d.dE_prop.at_V(k), 10.0);
  }
  // Negative zero compares equal to zero, so its sign can be lost without a numeric comparison
  // noticing; the comparison of bytes at the end sees it.
  d.dE_prop.c = -0.0;
  // The order is top, left, visible: 150 is the y and 230 the x of the position checked after the
  // restart.
  s.data_blk.window = {150, 230, true};
  const std::vector<std::uint8_t> out = write_state(s);
  const QByteArray written(reinterpret_cast<const char*>(out.data()), static_cast<int>(out.size()));
  apptest::put_file(dir.path(), written);

  // The new file is already in place and must survive the teardown, as the next start is to read
  // it.
  app_teardown();
  paneltest::start();
  EXPECT_TRUE(dw().isVisible());
  EXPECT_EQ(dw().pos(), QPoint(230, 150));
  EXPECT_TRUE(every_field_filled());
  // The display drops the sign of the negative zero, although the store keeps it.
  EXPECT_EQ(dw().value_editc()->text(), "0.00");
  EXPECT_TRUE(QTest::qWaitForWindowActive(&film()));
  EXPECT_EQ(QApplication::activeWindow(), &film());
  EXPECT_EQ(dw().recomputations, 0);

  // Quitting writes the state file, so the bytes read next are the program's own and not those put
  // there above.
  app().FileQuit_Action();
  const QByteArray saved = file_bytes();
  const int at = static_cast<int>(state_file::data_offset), size = static_cast<int>(state_file::data_size);
  // Just the data block is compared, since other parts of the file may differ after a run. The hex
  // form makes a differing byte readable in the failure message.
  EXPECT_EQ(saved.mid(at, size).toHex(' '), written.mid(at, size).toHex(' '));
}

TEST_F(data_win_test, close_box_hides_and_Quit_records_it_hidden) {
  show_data();
  // The window is moved off its factory place, so finding it there again means the place was kept
  // and not merely set afresh.
  dw().move(dw().pos() + QPoint(31, 17));
  const QPoint place = dw().pos();
  dw().close();
  EXPECT_FALSE(dw().isVisible());
  EXPECT_FALSE(app().quitting);
  app().ViewData_Action();
  EXPECT_TRUE(dw().isVisible());
  EXPECT_EQ(dw().pos(), place);
  dw().close();
  // The window is closed at this point, so its place has to be recorded for a hidden window too.
  app().FileQuit_Action();
  const state_values s = stored_state(file_bytes());
  EXPECT_FALSE(s.data_blk.window.visible);
  EXPECT_EQ(QPoint(s.data_blk.window.left, s.data_blk.window.top), place);
}

// Factory place (App.pos_left, App.pos_top), hidden; Organize hides it 40
// further; a stored place on no screen gives the factory place.
TEST_F(data_win_test, factory_place_and_Organize) {
  start_program();
  EXPECT_FALSE(dw().isVisible());
  EXPECT_EQ(dw().pos(), QPoint(20, 60));
  // The window is shown first, so that Organize has something to hide.
  dw().show_front();
  app().ViewOrganize_Action();
  EXPECT_FALSE(dw().isVisible());
  EXPECT_EQ(dw().pos(), QPoint(60, 100));

  state_values s = stored_state(file_bytes());
  s.data_blk.window = {-30000, -30000, true};
  const std::vector<std::uint8_t> out = write_state(s);
  apptest::put_file(dir.path(), QByteArray(reinterpret_cast<const char*>(out.data()), static_cast<int>(out.size())));
  app_teardown();
  paneltest::start();
  EXPECT_TRUE(dw().isVisible());
  // The stored visibility is honoured even though the stored place is replaced, and the place is
  // the factory one, not the 60, 100 that Organize set before the restart.
  EXPECT_EQ(dw().pos(), QPoint(20, 60));
}

TEST_F(data_win_test, layout_stands_as_designed) {
  start_program();
  data_win& w = dw();
  EXPECT_EQ(w.windowTitle(), "Data");
  EXPECT_EQ(w.content()->size(), QSize(633, 408));
  EXPECT_NE(w.menu_bar(), nullptr);
  EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_TRUE(w.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_EQ(w.minimumSize(), w.maximumSize()) << "not resizable";

  // The y values differ slightly between columns, as in row 2, where the four fields stand at 111,
  // 114, 111 and 113; a place can't be derived from its row number. The fields are expected empty
  // because the window has not been drawn.
  const struct {
    const char* name;
    QWidget* control;
    QRect place;
    const char* text;
  } controls[] = {
      {"a header", w.label_col(0), {86, 21, 69, 20}, "a (nm)"},
      {"Eg header", w.label_col(1), {193, 21, 69, 20}, "Eg (eV)"},
      {"bx header", w.label_col(2), {382, 21, 69, 20}, "b (eV)"},
      {"by header", w.label_col(3), {544, 21, 69, 20}, "b (eV)"},
      {"AlP label", w.row_label(0, 0), {20, 45, 41, 20}, "AlP:"},
      {"AlGaAs label", w.row_label(5, 2), {308, 216, 49, 20}, "AlGaAs:"},
      {"InPAs label", w.row_label(8, 3), {478, 319, 49, 20}, "InPAs:"},
      {"c label", w.label_c(), {316, 366, 41, 20}, "c:"},
      {"InP a", w.value_edit(2, 0), {73, 111, 80, 22}, ""},
      {"InP Eg", w.value_edit(2, 1), {175, 114, 80, 22}, ""},
      {"AlGaP bowing", w.value_edit(2, 2), {371, 111, 80, 22}, ""},
      {"InAsSb bowing", w.value_edit(2, 3), {533, 113, 80, 22}, ""},
      {"c field", w.value_editc(), {371, 364, 80, 22}, ""},
      {"Type button", w.Type_button(), {521, 368, 80, 20}, "Type"},
  };
  for (const auto& c : controls) {
    // Geometry is relative to the parent, so the places compare correctly only if the content
    // widget is the parent.
    EXPECT_EQ(c.control->parentWidget(), w.content()) << c.name;
    EXPECT_EQ(c.control->geometry(), c.place) << c.name;
    if (auto* l = qobject_cast<QLabel*>(c.control)) {
      EXPECT_EQ(l->text(), c.text) << c.name;
      // The row's name decides which font and alignment are expected, so a header row's name must
      // end in "header".
      const bool header = QString(c.name).endsWith("header");
      EXPECT_EQ(l->font().italic(), header) << c.name;
      EXPECT_EQ(bool(l->alignment() & Qt::AlignRight), !header) << c.name;
    }
    if (auto* b = qobject_cast<QPushButton*>(c.control)) {
      EXPECT_EQ(b->text(), c.text);
    }
    if (auto* e = qobject_cast<EditQuant*>(c.control)) {
      EXPECT_EQ(e->text(), c.text) << c.name;
    }
  }

  // 70 controls, none overlapping another, all inside the margins.
  const QList<QWidget*> all = w.content()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  // The sum is 37 fields, 4 headers, 27 row labels (9 shared by the first two columns, 9 each for
  // the other two), the c label and the button. Only direct children count, so widgets nested
  // inside a control do not add to it.
  EXPECT_EQ(all.size(), 70);
  const QRect inside(20, 21, 633 - 40, 408 - 41);
  for (int i = 0; i < all.size(); ++i) {
    EXPECT_TRUE(inside.contains(all[i]->geometry())) << all[i]->metaObject()->className();
    // Starting at i + 1 takes each pair once and keeps a control from being compared with itself.
    for (int j = i + 1; j < all.size(); ++j)
      EXPECT_FALSE(all[i]->geometry().intersects(all[j]->geometry())) << i << " and " << j;
  }
  // QRect's right() and bottom() are the last pixel inside, so 1 is added to get the edge: 533 +
  // 80 = 613 and 368 + 20 = 388, both 20 short of the content's size.
  EXPECT_EQ(w.value_edit(8, 3)->geometry().right() + 1, 613);
  EXPECT_EQ(w.Type_button()->geometry().bottom() + 1, 388);
}
