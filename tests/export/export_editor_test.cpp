// The Export window's two-column target editor: its layout to the pixel, and
// the keys and focus rules of both columns driven through real key, mouse and
// focus events on a stand-in window that logs what the editor asks of it.

#include <QApplication>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/Prefs.h"
#include "controls/EditQuant.h"
#include "controls/Selector.h"
#include "controls/contextRect.h"
#include "export/func_select_export.h"
#include "tests/panels/named_keys.h"

namespace {

// The editor is built bare, with no parent window, no delegates and no show(), so the checks see
// what its constructor alone sets up.
TEST(ExportEditorLayout, ToThePixel) {
  func_select_export fs;
  // This is the height the constructor gives. The Export window lays the same editor out 216
  // pixels high (layout_stands_as_designed in export_window_test.cpp), so the two tests expect
  // different numbers.
  EXPECT_EQ(fs.size(), QSize(380, 215));
  EXPECT_EQ(fs.focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(fs.Selector1()->geometry(), QRect(344, 23, 24, 182));
  EXPECT_EQ(fs.Selector1()->focusPolicy(), Qt::NoFocus);
  struct area_case {
    const char* name;
    contextRect* area;
    QRect geometry;
    QString title;
  };
  // The columns touch: Initial starts at 122 and is 108 wide, so it ends where Final starts, at
  // 230, and Final ends at 338.
  for (const area_case& a : {area_case{"qsi", fs.qsi(), {122, 4, 108, 206}, "Initial"},
                             area_case{"qsf", fs.qsf(), {230, 4, 108, 206}, "Final"}}) {
    EXPECT_EQ(a.area->geometry(), a.geometry) << a.name;
    EXPECT_EQ(a.area->title(), a.title) << a.name;
    EXPECT_TRUE(a.area->font().italic()) << a.name;
    EXPECT_EQ(a.area->focusPolicy(), Qt::NoFocus) << a.name;
  }
  // The row pitch is uneven, so the tops are listed instead of computed: the fields step by 31,
  // 31, 30, 30, 30 and the pop-ups by 32, 31, 30, 30, 30.
  const int edit_top[6] = {27, 58, 89, 119, 149, 179};
  const int mode_top[6] = {28, 60, 91, 121, 151, 181};
  const QStringList items[6] = {{"w:", "x_Al:"}, {"x:", "x_Ga:"},           {"y:", "y_As:"},
                                {"z:", "y_Sb:"}, {"Eg (eV):", "wvln (nm):"}, {"a (nm):", "f (%):"}};
  for (int r = 0; r < 6; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(fs.value_editi(r)->geometry(), QRect(127, edit_top[r], 100, 22));
    EXPECT_EQ(fs.value_editf(r)->geometry(), QRect(233, edit_top[r], 100, 22));
    EXPECT_EQ(fs.value_editi(r)->index, r);
    EXPECT_EQ(fs.value_editf(r)->index, r);
    // The editor has no numbers of its own to show; the fields stay empty until its user writes
    // texts into them.
    EXPECT_TRUE(fs.value_editi(r)->text().isEmpty());
    QComboBox* c = fs.func_mode(r);
    EXPECT_EQ(c->geometry(), QRect(10, mode_top[r], 108, 20));
    QStringList got;
    for (int k = 0; k < c->count(); ++k) got << c->itemText(k);
    EXPECT_EQ(got, items[r]);
    EXPECT_EQ(c->currentIndex(), 0);
    // Each field lies inside its own column's area, never the other's.
    EXPECT_TRUE(fs.qsi()->geometry().contains(fs.value_editi(r)->geometry()));
    EXPECT_TRUE(fs.qsf()->geometry().contains(fs.value_editf(r)->geometry()));
  }
  // Rows outside 0 to 5 give a null pointer instead of reading past the six fields, so a caller
  // with an unchecked row has to test the result.
  EXPECT_EQ(fs.value_editi(6), nullptr);
  EXPECT_EQ(fs.value_editi(-1), nullptr);
  // The construction values of the record and flags.
  EXPECT_EQ(fs.focused_index, 0);
  // Column -1 means that no field is recorded, whatever the index says: here the index is 0, while
  // after a field loses the focus both are -1.
  EXPECT_EQ(fs.focused_column, -1);
  EXPECT_EQ(fs.solve_index, -1);
  EXPECT_FALSE(fs.need_solve || fs.need_set_values || fs.focus_is_selected);
}

// A point on the areas' shared edge lies in neither; the first pixel on
// either side lies in one.
TEST(ExportEditorLayout, SharedEdgeIsInNeitherArea) {
  QWidget window;
  // The window owns the editor as its Qt parent and deletes it, so there is no delete here.
  auto* fs = new func_select_export(&window);
  fs->move(17, 16);
  const int y = 16 + 100;
  struct edge_case {
    const char* name;
    int x;
    bool in_initial, in_final;
  };
  // Is_in takes window coordinates, hence the editor's offset of 17 on each x. Both sides of an
  // area are exclusive: for Initial, 229 is inside and 230 is not; for Final, 230 is still
  // outside, 231 is inside and 338 is outside again.
  for (const edge_case& c : {edge_case{"left of the edge", 17 + 229, true, false},
                             edge_case{"on the edge", 17 + 230, false, false},
                             edge_case{"right of the edge", 17 + 231, false, true},
                             edge_case{"on the final frame's right line", 17 + 338, false, false}}) {
    EXPECT_EQ(fs->qsi()->Is_in(c.x, y), c.in_initial) << c.name;
    EXPECT_EQ(fs->qsf()->Is_in(c.x, y), c.in_final) << c.name;
  }
}

TEST(ExportEditor, UnsetDelegatesDoNothing) {
  func_select_export fs;
  fs.solve();
  fs.solvei();
  fs.solvef();
  fs.get_value(0, 1, "1");
  fs.get_mode(0);
  fs.set_values();
  // Both flags have to be cleared even though no delegate is set, or a pending solve would stay
  // pending for good.
  fs.need_solve = fs.need_set_values = true;
  fs.do_solve();
  fs.do_set_values();
  EXPECT_FALSE(fs.need_solve || fs.need_set_values);
  // The row is valid and the column is not: 1 is the initial and 2 the final column, so -1, 0 and
  // 3 must give no field, and set_focus() must cope with that.
  for (std::int64_t column : {-1, 0, 3}) {
    fs.focused_column = column;
    fs.focused_index = 2;
    EXPECT_EQ(fs.focus_field(), nullptr) << column;
    fs.set_focus();
  }
}

// ---- keys and focus ----

using taken_t = std::tuple<int, int, QString>;  // row, column, text

// Stands in for the Export window: shows fixed texts, written as the window
// writes them (EditQuant::show_text), and logs what the editor asks.
struct stand_in {
  // Nothing typed ever changes these texts, so a field that was redisplayed is recognised by them:
  // "0.5" committed in row 1 reads "1.0000" again.
  const QString model[6] = {"0.0000", "1.0000", "1.0000", "0.0000", "1.4240", "0.5653"};
  // The counters tell the three solves apart: both points, the initial point alone, the final
  // point alone.
  int solves = 0, solvesi = 0, solvesf = 0;
  std::vector<taken_t> taken;
  // Every delegate call in order: "value R C", "solve", "solvei", "solvef",
  // "mode R", and "show C R" (the focus record at the redisplay, " sel" when
  // the final column's flag selects the focused text).
  std::vector<std::string> calls;
  QWidget window;  // after the logs, which it may still write to while dying
  std::unique_ptr<QWidget> other;
  // Owned by window, its Qt parent, and so deleted while window is destroyed; the delegates below
  // can still run at that time.
  func_select_export* fs = nullptr;

  stand_in() {
    Prefs().revers_cont = false;
    fs = new func_select_export(&window);
    fs->move(17, 16);
    window.resize(410, 260);
    // The delegates capture this, so the object has to stay where it was built. They are set
    // before the window is shown, so that no call goes unlogged.
    fs->solve_ptr = [this] { log("solve", solves); };
    fs->solvei_ptr = [this] { log("solvei", solvesi); };
    fs->solvef_ptr = [this] { log("solvef", solvesf); };
    fs->get_value_ptr = [this](std::int64_t r, std::int64_t c, const QString& t) {
      taken.emplace_back(static_cast<int>(r), static_cast<int>(c), t);
      calls.push_back("value " + std::to_string(r) + " " + std::to_string(c));
    };
    fs->get_mode_ptr = [this](std::int8_t r) { calls.push_back("mode " + std::to_string(r)); };
    // The redisplay is hooked to the selector, not to the editor: a "show" entry in the log has
    // come through this delegate, apart from the direct call below.
    fs->Selector1()->set_values_ptr = [this] { redisplay(); };
    // Rows 0 to 3 are the solve targets. Rows 4 and 5 are not, which is why cases that commit in
    // row 4 leave solve_index as it was.
    const std::int8_t targets[4] = {0, 1, 2, 3};
    fs->Selector1()->set_funcs(targets);
    redisplay();
    // The window itself holds the focus when it is activated; otherwise Qt would pass it to the
    // first field that accepts it.
    window.setFocus();
    window.show();
    window.activateWindow();
    // A widget has the keyboard focus only while its window is active, so without this wait the
    // focus checks could fail at random.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  }

  void log(const char* what, int& count) {
    ++count;
    calls.push_back(what);
  }

  void redisplay() {
    // The record is logged before any field is written, so the entry shows what the editor had
    // recorded when it asked: "show -1 -1" proves that the record was cleared before the
    // redisplay.
    calls.push_back("show " + std::to_string(fs->focused_column) + " " + std::to_string(fs->focused_index) +
                    (fs->focus_is_selected ? " sel" : ""));
    for (int column : {1, 2}) {
      for (int r = 0; r < 6; ++r) {
        EditQuant* e = field(column, r);
        e->show_text(model[r]);
        // This selects text in the final column. For the initial column the expected logs carry no
        // " sel", so a selection found there after Return does not come from here.
        if (fs->focused_column == column && fs->focused_index == r && fs->focus_is_selected) e->selectAll();
      }
    }
  }

  EditQuant* field(int column, int row) const { return column == 1 ? fs->value_editi(row) : fs->value_editf(row); }
  // "i3" is the initial field of row 3, "f0" the final field of row 0.
  EditQuant* field(const std::string& name) const { return field(name[0] == 'i' ? 1 : 2, name[1] - '0'); }

  // Asks the widgets, not the editor's focus record, so that a test can hold the two against each
  // other.
  std::string focus() const {
    for (int column : {1, 2})
      for (int r = 0; r < 6; ++r)
        if (field(column, r)->hasFocus()) return std::string(column == 1 ? "i" : "f") + std::to_string(r);
    return "";
  }

  void reset() {
    solves = solvesi = solvesf = 0;
    taken.clear();
    calls.clear();
  }
};

// One step: "type:TEXT", "key:NAME", "click:FIELD", "popup:ROW", "away", "back".
void run_step(stand_in& s, const std::string& text) {
  const paneltest::step st = paneltest::split_step(text);
  // Typing and key steps are done by the helper shared with the panel tests; the verbs below are
  // the ones it does not take.
  if (paneltest::run_key_step(st, &s.window)) return;
  const std::string &verb = st.verb, &arg = st.arg;
  if (verb == "click") {
    // The middle of a field of 100 by 22 pixels.
    QTest::mouseClick(s.field(arg), Qt::LeftButton, {}, QPoint(50, 11));
  } else if (verb == "popup") {
    // The pop-ups start at index 0, so index 1 is a real change. A second "popup" step on the same
    // row would change nothing, and Qt would signal nothing.
    s.fs->func_mode(std::stoi(arg))->setCurrentIndex(1);
  } else if (verb == "away") {
    // Made at the first "away" and kept, so a case may leave the window more than once.
    if (!s.other) {
      s.other = std::make_unique<QWidget>();
      s.other->resize(50, 50);
    }
    s.other->show();
    s.other->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(s.other.get()));
  } else if (verb == "back") {
    s.window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&s.window));
  } else {
    // A misspelt step fails the test instead of being skipped unnoticed.
    ADD_FAILURE() << "unknown step " << text;
  }
}

// Focuses the named field as the window's activation would, then forgets what
// that focus handling did.
void start_in(stand_in& s, const std::string& name) {
  s.fs->focused_column = name[0] == 'i' ? 1 : 2;
  s.fs->focused_index = static_cast<std::int8_t>(name[1] - '0');
  s.fs->set_focus();
  // A failure here leaves start_in only; the calling test runs on.
  ASSERT_EQ(s.focus(), name);
  // Entering a target field of the initial column sets solve_index to its row, so it is put back
  // to -1 and the log emptied: a case then sees the effect of its own steps alone.
  s.fs->solve_index = -1;
  s.reset();
}

struct key_case {
  std::string name;
  std::string start;  // the field focused first
  std::vector<std::string> steps;
  // The order matters when reading the table: initial, final, both. "0, 1, 1" is one solve of the
  // final point and one of both.
  int solvesi, solvesf, solves;
  std::vector<taken_t> taken;
  int solve_index;    // -1 after the start
  std::string focus;  // the field with the focus afterwards, "" none
  bool need_solve;
  QString start_text;  // text of the start field afterwards; "*" skips the check
  // False makes no claim: cases that leave it out do not check the selection.
  bool start_selected = false;
};

// GoogleTest finds this overload by the argument's type and prints the case name in place of the
// raw bytes.
void PrintTo(const key_case& c, std::ostream* os) { *os << c.name; }

class ExportKeys : public ::testing::TestWithParam<key_case> {};

TEST_P(ExportKeys, ThroughRealEvents) {
  const key_case& c = GetParam();
  stand_in s;
  start_in(s, c.start);
  // The whole text is selected on entry, in either column.
  EXPECT_EQ(s.field(c.start)->selectedText(), s.field(c.start)->text());
  for (const std::string& step : c.steps) run_step(s, step);
  EXPECT_EQ(s.solvesi, c.solvesi);
  EXPECT_EQ(s.solvesf, c.solvesf);
  EXPECT_EQ(s.solves, c.solves);
  EXPECT_EQ(s.taken, c.taken);
  EXPECT_EQ(s.fs->solve_index, c.solve_index);
  EXPECT_EQ(s.focus(), c.focus);
  EXPECT_EQ(s.fs->need_solve, c.need_solve);
  // The focus record names the focused field, or nothing.
  const int column = c.focus.empty() ? -1 : (c.focus[0] == 'i' ? 1 : 2);
  EXPECT_EQ(s.fs->focused_column, column);
  // With no field focused the index has to be -1 too, unlike the 0 it has after construction.
  EXPECT_EQ(s.fs->focused_index, c.focus.empty() ? -1 : c.focus[1] - '0');
  EditQuant* e = s.field(c.start);
  if (c.start_text != "*") {
    EXPECT_EQ(e->text(), c.start_text);
  }
  if (c.start_selected) {
    EXPECT_EQ(e->selectedText(), e->text());
  }
}

// In initial_tab_commits_and_moves_down, "7" typed in i1 is handed over as row 1, column 1, the
// initial point is solved once, and entering target row 2 moves solve_index on from 1 to 2.
// Entering a final field does not move it: f1 left with Tab ends at 1, although f2 has the focus.
// In initial_back_then_return_and_leave the initial point is solved three times, for leaving the
// window, Return and Tab, but the text is taken once, since the field was redisplayed and not
// edited again.
const key_case key_cases[] = {
    // ---- the initial column: every key reaches the field, commits solve the initial point ----
    {"initial_letters_typed", "i1", {"type:abc"}, 0, 0, 0, {}, -1, "i1", false, "abc"},
    {"initial_return_solves_initial_only", "i1", {"type:0.5", "key:Return"}, 1, 0, 0, {{1, 1, "0.5"}}, 1, "i1",
     false, "1.0000", true},
    {"initial_enter_as_return", "i1", {"type:6", "key:Enter"}, 1, 0, 0, {{1, 1, "6"}}, 1, "i1", false, "1.0000",
     true},
    // A field the user did not edit gives no text: it shows the point's value rounded.
    {"initial_return_untouched_solves", "i1", {"key:Return"}, 1, 0, 0, {}, 1, "i1", false, "1.0000", true},
    {"initial_return_in_non_target_keeps_solve_index", "i4", {"type:1", "key:Return"}, 1, 0, 0, {{4, 1, "1"}}, -1,
     "i4", false, "1.4240", true},
    {"initial_tab_commits_and_moves_down", "i1", {"type:7", "key:Tab"}, 1, 0, 0, {{1, 1, "7"}}, 2, "i2", false,
     "1.0000"},
    {"initial_leaving_untouched_still_solves", "i4", {"key:Tab"}, 1, 0, 0, {}, -1, "i5", false, "1.4240"},
    {"initial_focus_makes_a_target_the_solve_index", "i4", {"click:i2"}, 1, 0, 0, {}, 2, "i2", false, "1.4240"},
    {"initial_escape_shows_the_value_again", "i1", {"type:5", "key:Escape"}, 0, 0, 0, {}, -1, "i1", false,
     "1.0000", true},
    {"initial_ctrl_c_is_not_enter", "i1", {"key:CtrlC"}, 0, 0, 0, {}, -1, "i1", false, "1.0000", true},
    {"initial_ctrl_m_is_not_return", "i1", {"type:3", "key:CtrlM"}, 0, 0, 0, {}, -1, "i1", false, "3"},
    {"initial_up_wraps_within_the_column", "i0", {"key:Up"}, 1, 0, 0, {}, 0, "i5", false, "0.0000"},
    {"initial_down_wraps_within_the_column", "i5", {"key:Down"}, 1, 0, 0, {}, 0, "i0", false, "0.5653"},
    {"initial_tab_wraps_within_the_column", "i5", {"key:Tab"}, 1, 0, 0, {}, 0, "i0", false, "0.5653"},
    {"initial_click_into_final", "i2", {"type:8", "click:f4"}, 1, 0, 0, {{2, 1, "8"}}, 2, "f4", false, "1.0000"},
    {"initial_other_window_commits", "i2", {"type:8", "away"}, 1, 0, 0, {{2, 1, "8"}}, 2, "", false, "1.0000"},
    {"initial_back_to_the_field", "i2", {"type:8", "away", "back"}, 1, 0, 0, {{2, 1, "8"}}, 2, "i2", false,
     "1.0000", true},
    {"initial_back_then_return_and_leave", "i2", {"type:8", "away", "back", "key:Return", "key:Tab"}, 3, 0, 0,
     {{2, 1, "8"}}, 3, "i3", false, "1.0000"},
    // ---- the final column: deferred solve, letters refused ----
    {"final_letters_refused", "f1", {"type:aZ"}, 0, 0, 0, {}, -1, "f1", false, "1.0000", true},
    {"final_digit_pending_until_left", "f4", {"type:12"}, 0, 0, 0, {}, -1, "f4", true, "12"},
    {"final_digit_then_tab_solves_final_then_both", "f1", {"type:9", "key:Tab"}, 0, 1, 1, {{1, 2, "9"}}, 1, "f2",
     false, "1.0000"},
    {"final_minus_pending", "f1", {"type:-", "key:Down"}, 0, 1, 1, {{1, 2, "-"}}, 1, "f2", false, "*"},
    {"final_leaving_untouched_solves_final_only", "f1", {"key:Tab"}, 0, 1, 0, {}, 1, "f2", false, "1.0000"},
    {"final_other_keys_not_pending", "f1", {"key:Backspace", "type:+, ", "key:Left", "key:Delete", "key:Tab"}, 0, 1,
     0, {{1, 2, "+,"}}, 1, "f2", false, "1.0000"},
    {"final_return_solves_both", "f1", {"type:3", "key:Return"}, 0, 0, 1, {{1, 2, "3"}}, 1, "f1", false, "1.0000",
     true},
    {"final_enter_solves_both_untouched", "f1", {"key:Enter"}, 0, 0, 1, {}, 1, "f1", false, "1.0000", true},
    {"final_escape_drops_pending", "f1", {"type:5", "key:Escape"}, 0, 0, 0, {}, -1, "f1", false, "1.0000", true},
    {"final_escape_then_leave_solves_final_only", "f1", {"type:5", "key:Escape", "key:Tab"}, 0, 1, 0, {}, 1, "f2",
     false, "1.0000"},
    {"final_ctrl_c_is_not_enter", "f1", {"key:CtrlC"}, 0, 0, 0, {}, -1, "f1", false, "1.0000", true},
    {"final_focus_leaves_the_solve_index", "f4", {"click:f2"}, 0, 1, 0, {}, -1, "f2", false, "1.4240"},
    {"final_up_wraps_within_the_column", "f0", {"key:Up"}, 0, 1, 0, {}, 0, "f5", false, "0.0000"},
    {"final_tab_wraps_within_the_column", "f5", {"key:Tab"}, 0, 1, 0, {}, -1, "f0", false, "0.5653"},
    {"final_down_wraps_within_the_column", "f5", {"key:Down"}, 0, 1, 0, {}, -1, "f0", false, "0.5653"},
    {"final_click_into_initial_with_pending", "f1", {"type:2", "click:i3"}, 0, 1, 1, {{1, 2, "2"}}, 3, "i3", false,
     "1.0000"},
    {"final_back_to_the_field", "f2", {"type:8", "away", "back"}, 0, 1, 1, {{2, 2, "8"}}, 2, "f2", false, "1.0000",
     true},
    {"final_back_then_return", "f2", {"type:8", "away", "back", "key:Return"}, 0, 1, 2, {{2, 2, "8"}}, 2, "f2",
     false, "1.0000", true},
};

// GoogleTest builds the test names from these, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, ExportKeys, ::testing::ValuesIn(key_cases),
                         [](const auto& info) { return info.param.name; });

// The order of the delegate calls: the text before the solve, the solve
// before the redisplay, and the redisplay after leaving shows no focused field.
struct order_case {
  std::string name;
  std::string start;
  std::vector<std::string> steps;
  // Compared as a whole, so an extra, missing or swapped call fails the case.
  std::vector<std::string> calls;
};

void PrintTo(const order_case& c, std::ostream* os) { *os << c.name; }

class ExportCallOrder : public ::testing::TestWithParam<order_case> {};

TEST_P(ExportCallOrder, OfTheDelegates) {
  const order_case& c = GetParam();
  stand_in s;
  start_in(s, c.start);
  for (const std::string& step : c.steps) run_step(s, step);
  EXPECT_EQ(s.calls, c.calls);
}

// In final_leave_pending, "2" typed in f1 leaves a solve pending. Tab hands over the text, solves
// the final point because the field is left, then both points because of the pending solve. The
// redisplay that follows has no field recorded, and entering f2 brings a second one with its text
// selected. Without typing, the "solve" entry would not be there.
const order_case order_cases[] = {
    {"initial_return", "i1", {"type:4", "key:Return"}, {"value 1 1", "solvei", "show 1 1"}},
    {"initial_leave", "i1", {"type:4", "key:Tab"}, {"value 1 1", "solvei", "show -1 -1", "show 1 2"}},
    {"initial_leave_untouched", "i1", {"key:Tab"}, {"solvei", "show -1 -1", "show 1 2"}},
    {"final_return", "f1", {"type:4", "key:Return"}, {"value 1 2", "solve", "show 2 1 sel"}},
    {"final_return_untouched", "f1", {"key:Return"}, {"solve", "show 2 1 sel"}},
    {"final_leave_pending", "f1", {"type:2", "key:Tab"}, {"value 1 2", "solvef", "solve", "show -1 -1", "show 2 2 sel"}},
    {"final_escape", "f1", {"type:2", "key:Escape"}, {"show 2 1 sel"}},
    {"popup_redisplays_without_solving", "f1", {"popup:4"}, {"mode 4", "show 2 1 sel"}},
};

INSTANTIATE_TEST_SUITE_P(Table, ExportCallOrder, ::testing::ValuesIn(order_cases),
                         [](const auto& info) { return info.param.name; });

TEST(ExportEditor, DeactivationDisablesEveryInputAndActivationGivesTheFieldBack) {
  stand_in s;
  start_in(s, "i3");
  run_step(s, "away");
  EXPECT_FALSE(s.fs->Selector1()->isEnabled());
  // Both columns are disabled, not just the one that had the focus.
  for (int r = 0; r < 6; ++r) {
    EXPECT_FALSE(s.fs->value_editi(r)->isEnabled()) << r;
    EXPECT_FALSE(s.fs->value_editf(r)->isEnabled()) << r;
    EXPECT_FALSE(s.fs->func_mode(r)->isEnabled()) << r;
  }
  // The inputs have to be enabled before the field can get the focus back, since Qt gives no focus
  // to a disabled widget.
  run_step(s, "back");
  EXPECT_TRUE(s.fs->Selector1()->isEnabled());
  EXPECT_TRUE(s.fs->value_editf(5)->isEnabled());
  EXPECT_TRUE(s.fs->func_mode(0)->isEnabled());
  EXPECT_EQ(s.focus(), "i3");
  // While the window was away the record read -1, -1 (see initial_other_window_commits), so column
  // 1 here shows that coming back fills it in again.
  EXPECT_EQ(s.fs->focused_column, 1);
}

}  // namespace
