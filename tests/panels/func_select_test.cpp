// The six-row target editors: their layouts to the pixel, and the commit
// rules driven through real key, mouse and focus events on a stand-in window
// that logs what the editor asks of it.

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Prefs.h"
#include "controls/EditQuant.h"
#include "controls/Selector.h"
#include "controls/contextRect.h"
#include "named_keys.h"
#include "panels/func_select.h"

namespace {

// ---- layouts ----

struct layout {
  QSize size;
  QRect strip;
  QRect edit[6];
  QRect mode[6];
  QStringList items[6];
  QRect qs;
  int qs_points;  // font size of qs, 0 for the default
  int popup_tab_order[6];
};

const layout film_layout = {
    {270, 204},
    {237, 11, 24, 182},
    {{125, 15, 100, 22}, {125, 46, 100, 22}, {125, 77, 100, 22}, {125, 107, 100, 22}, {125, 137, 100, 22},
     {125, 167, 100, 22}},
    {{8, 14, 108, 20}, {8, 46, 108, 20}, {8, 77, 108, 20}, {8, 107, 108, 20}, {8, 137, 108, 20},
     {8, 167, 108, 20}},
    {{"w:", "x_Al:"}, {"x:", "x_Ga:"}, {"y:", "y_As:"}, {"z:", "y_Sb:"}, {"Eg (eV):", "wvln (nm):"},
     {"a (nm):", "f (%):"}},
    {120, 8, 110, 188},
    0,
    {5, 0, 1, 2, 3, 4}};

const layout sub_layout = {
    {282, 204},
    {244, 14, 24, 182},
    {{132, 18, 100, 22}, {132, 50, 100, 22}, {132, 80, 100, 22}, {132, 110, 100, 22}, {132, 140, 100, 22},
     {132, 170, 100, 22}},
    {{10, 17, 108, 20}, {10, 49, 108, 20}, {10, 80, 108, 20}, {10, 109, 108, 20}, {10, 139, 108, 20},
     {10, 170, 108, 20}},
    {{"w:", "x_Al:"}, {"x:", "x_Ga:"}, {"y:", "y_As:"}, {"z:", "y_Sb:"}, {"Eg (eV):", "wvln (nm):"},
     {"a (nm):"}},
    {127, 10, 109, 188},
    10,
    {5, 4, 3, 2, 1, 0}};

std::unique_ptr<func_select> make_editor(bool film) {
  if (film) return std::make_unique<func_select_film>();
  return std::make_unique<func_select_sub>();
}

class Layout : public ::testing::TestWithParam<bool> {};

TEST_P(Layout, ToThePixel) {
  const bool film = GetParam();
  const layout& L = film ? film_layout : sub_layout;
  auto fs = make_editor(film);
  EXPECT_EQ(fs->size(), L.size);
  EXPECT_EQ(fs->Selector1()->geometry(), L.strip);
  EXPECT_EQ(fs->qs()->geometry(), L.qs);
  EXPECT_TRUE(fs->qs()->title().isEmpty());
  if (L.qs_points) {
    EXPECT_EQ(fs->qs()->font().pointSize(), L.qs_points);
  }
  EXPECT_EQ(fs->focusPolicy(), Qt::NoFocus);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EditQuant* e = fs->value_edit(i);
    QComboBox* c = fs->func_mode(i);
    EXPECT_EQ(e->index, i);
    EXPECT_EQ(e->geometry(), L.edit[i]);
    EXPECT_TRUE(e->text().isEmpty());
    EXPECT_EQ(e->back_color(), QColor(Qt::white));
    EXPECT_EQ(c->geometry(), L.mode[i]);
    QStringList items;
    for (int k = 0; k < c->count(); ++k) items << c->itemText(k);
    EXPECT_EQ(items, L.items[i]);
    EXPECT_EQ(c->currentIndex(), 0);
    // Each row lies inside the span of its strip slot (13 + 30 s .. 41 + 30 s for the film).
    const int slot_top = L.strip.top() + 2 + 30 * i, slot_bottom = slot_top + 28;
    EXPECT_GE(e->geometry().top(), slot_top);
    EXPECT_LE(e->geometry().top() + e->height(), slot_bottom);
    EXPECT_GE(c->geometry().top(), slot_top);
    EXPECT_LE(c->geometry().top() + c->height(), slot_bottom);
  }
  EXPECT_EQ(fs->value_edit(-1), nullptr);
  EXPECT_EQ(fs->value_edit(6), nullptr);
  EXPECT_EQ(fs->func_mode(6), nullptr);
}

// Every point of every field lies strictly inside qs; no point of a pop-up or
// of the strip does. qs takes no click from the fields.
TEST_P(Layout, ContextAreaEnclosesTheFieldsOnly) {
  auto fs = make_editor(GetParam());
  fs->show();
  contextRect* qs = fs->qs();
  auto all_in = [&](QRect r, bool want) {
    for (int x = r.left(); x <= r.right(); ++x)
      for (int y = r.top(); y <= r.bottom(); ++y)
        if (qs->Is_in(x, y) != want) return false;
    return true;
  };
  for (int i = 0; i < 6; ++i) {
    EXPECT_TRUE(all_in(fs->value_edit(i)->geometry(), true)) << i;
    EXPECT_TRUE(all_in(fs->func_mode(i)->geometry(), false)) << i;
    const QPoint mid = fs->value_edit(i)->geometry().center();
    EXPECT_EQ(fs->childAt(mid), fs->value_edit(i)) << i;
  }
  EXPECT_TRUE(all_in(fs->Selector1()->geometry(), false));
}

// The toolkit's own focus moves: the six fields, then the pop-ups in their tab
// order; the strip and qs never take the focus.
TEST_P(Layout, TabChain) {
  const bool film = GetParam();
  const layout& L = film ? film_layout : sub_layout;
  auto fs = make_editor(film);
  std::vector<QWidget*> want;
  for (int i = 0; i < 6; ++i) want.push_back(fs->value_edit(i));
  for (int r : L.popup_tab_order) want.push_back(fs->func_mode(r));
  std::vector<QWidget*> got;
  QWidget* w = fs->value_edit(0);
  for (int k = 0; k < 40 && got.size() < want.size(); ++k, w = w->nextInFocusChain())
    if (w->focusPolicy() & Qt::TabFocus) got.push_back(w);
  EXPECT_EQ(got, want);
  EXPECT_EQ(fs->Selector1()->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(fs->qs()->focusPolicy(), Qt::NoFocus);
}

INSTANTIATE_TEST_SUITE_P(Editors, Layout, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "film" : "sub"; });

// ---- commit rules ----

// Stands in for the film or substrate window: holds the shown values and logs
// what the editor asks. It writes the fields as the windows do, through
// EditQuant::show_text, so that a field shows the user's edit only until the
// next redisplay.
struct stand_in {
  bool film;
  QString model[6] = {"0.0000", "1.0000", "1.0000", "0.0000", "1.4240", "0.5653"};
  int solves = 0, redisplays = 0;
  std::vector<std::pair<int, QString>> taken;  // get_value calls
  std::vector<int> modes;                      // get_mode calls
  // Every delegate call in order: "value R", "solve", "mode R", and "show F"
  // (F the focused_index at the redisplay, " sel" when it selects the text).
  std::vector<std::string> calls;
  QWidget window;  // after the logs, which it may still write to while dying
  std::unique_ptr<QWidget> other;
  func_select* fs = nullptr;

  explicit stand_in(bool film_variant) : film(film_variant) {
    Prefs().revers_cont = false;
    if (film) {
      auto* f = new func_select_film(&window);
      f->set_values_ptr = [this] { redisplay(); };
      f->set_mode_ptr = [](std::int8_t) {};
      fs = f;
    } else {
      fs = new func_select_sub(&window);
      fs->Selector1()->set_values_ptr = [this] { redisplay(); };
    }
    fs->move(10, 10);
    window.resize(300, 230);
    fs->solve_ptr = [this] {
      ++solves;
      calls.push_back("solve");
    };
    fs->get_value_ptr = [this](std::int8_t r, const QString& t) {
      taken.emplace_back(r, t);
      calls.push_back("value " + std::to_string(r));
    };
    fs->get_mode_ptr = [this](std::int8_t r) {
      modes.push_back(r);
      calls.push_back("mode " + std::to_string(r));
    };
    const std::int8_t targets[4] = {0, 1, 2, 3};
    fs->Selector1()->set_funcs(targets);
    redisplay();
    window.setFocus();  // as the windows do: no field takes the focus on activation
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  }

  void redisplay() {
    ++redisplays;
    calls.push_back("show " + std::to_string(fs->focused_index) + (fs->focus_is_selected ? " sel" : ""));
    for (int r = 0; r < 6; ++r) {
      EditQuant* e = fs->value_edit(r);
      e->show_text(model[r]);
      if (r == fs->focused_index && fs->focus_is_selected) e->selectAll();
    }
  }

  int focus_row() const {
    for (int r = 0; r < 6; ++r)
      if (fs->value_edit(r)->hasFocus()) return r;
    return -1;
  }

  void reset() {
    solves = redisplays = 0;
    taken.clear();
    modes.clear();
    calls.clear();
  }

  void to_other_window() {
    if (!other) {
      other = std::make_unique<QWidget>();
      other->resize(50, 50);
    }
    other->show();
    other->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(other.get()));
  }

  void back() {
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  }
};

// One step of a case: "type:TEXT", "key:NAME", "char:CODE", "click:ROW", "popup:ROW", "away", "back".
void run_step(stand_in& s, const std::string& text) {
  const paneltest::step st = paneltest::split_step(text);
  if (paneltest::run_key_step(st, &s.window)) return;
  const std::string &verb = st.verb, &arg = st.arg;
  if (verb == "char") {  // one character by its code, as a foreign keyboard sends it
    const char32_t code = static_cast<char32_t>(std::stoi(arg));
    const QString t = QString::fromUcs4(&code, 1);
    QTest::sendKeyEvent(QTest::KeyAction::Click, paneltest::key_target(&s.window), Qt::Key_unknown, t,
                        Qt::NoModifier);
  } else if (verb == "click") {
    EditQuant* e = s.fs->value_edit(std::stoi(arg));
    QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(50, 11));
  } else if (verb == "popup") {  // the row's pop-up switched to its second item
    s.fs->func_mode(std::stoi(arg))->setCurrentIndex(1);
  } else if (verb == "away") {
    s.to_other_window();
  } else if (verb == "back") {
    s.back();
  } else {
    ADD_FAILURE() << "unknown step " << text;
  }
}

struct commit_case {
  std::string name;
  bool film;
  int start_row;                    // focused first (its focus handling is not counted)
  std::vector<std::string> steps;
  int solves;
  std::vector<std::pair<int, QString>> taken;
  int solve_index;                  // starts at -1
  int focused_index;
  int focus_row;                    // field with the keyboard focus, -1 none
  bool need_solve;
  QString text_of_start_row;        // "*" skips the check
  bool start_row_selected = false;  // its whole text selected
};

void PrintTo(const commit_case& c, std::ostream* os) { *os << c.name; }

class CommitRules : public ::testing::TestWithParam<commit_case> {};

TEST_P(CommitRules, ThroughRealEvents) {
  const commit_case& c = GetParam();
  stand_in s(c.film);
  s.fs->focused_index = static_cast<std::int8_t>(c.start_row);
  s.fs->set_focus();
  ASSERT_EQ(s.focus_row(), c.start_row);
  EXPECT_EQ(s.fs->value_edit(c.start_row)->selectedText(), s.model[c.start_row]);  // selected on entry
  s.reset();
  for (const std::string& step : c.steps) run_step(s, step);
  EXPECT_EQ(s.solves, c.solves);
  EXPECT_EQ(s.taken, c.taken);
  EXPECT_EQ(s.fs->solve_index, c.solve_index);
  EXPECT_EQ(s.fs->focused_index, c.focused_index);
  EXPECT_EQ(s.focus_row(), c.focus_row);
  EXPECT_EQ(s.fs->need_solve, c.need_solve);
  EditQuant* e = s.fs->value_edit(c.start_row);
  if (c.text_of_start_row != "*") {
    EXPECT_EQ(e->text(), c.text_of_start_row);
  }
  if (c.start_row_selected) {
    EXPECT_EQ(e->selectedText(), e->text());
  }
}

using taken_t = std::vector<std::pair<int, QString>>;

const commit_case commit_cases[] = {
    // Letters are refused; nothing is pending.
    {"letters_refused", true, 1, {"type:aZeE"}, 0, {}, -1, 1, 1, false, "1.0000", true},
    // A digit marks a solve pending; leaving solves once, solve_index follows the target row.
    {"digit_then_tab_solves", true, 1, {"type:9", "key:Tab"}, 1, {{1, "9"}}, 1, 2, 2, false, "1.0000"},
    {"minus_pending", true, 1, {"type:-", "key:Tab"}, 1, {{1, "-"}}, 1, 2, 2, false, "*"},
    {"point_pending", true, 1, {"type:.", "key:Down"}, 1, {{1, "."}}, 1, 2, 2, false, "*"},
    {"slash_pending", true, 1, {"type:/", "click:3"}, 1, {{1, "/"}}, 1, 3, 3, false, "*"},
    {"digit_pending_until_left", true, 4, {"type:12"}, 0, {}, -1, 4, 4, true, "12"},
    // Leaving without anything pending solves nothing; a field the user did
    // not edit gives no text (it shows the window's own rounded value).
    {"leave_untouched", true, 1, {"key:Tab"}, 0, {}, 1, 2, 2, false, "1.0000"},
    {"other_keys_not_pending", true, 1, {"key:Backspace", "type:+, ", "key:Left", "key:Delete", "key:Tab"}, 0,
     {{1, "+,"}}, 1, 2, 2, false, "1.0000"},
    // Return and Enter always commit and solve; the focus stays, text selected.
    {"return_solves_untouched", true, 1, {"key:Return"}, 1, {}, 1, 1, 1, false, "1.0000", true},
    {"enter_as_return", true, 1, {"type:7", "key:Enter"}, 1, {{1, "7"}}, 1, 1, 1, false, "1.0000", true},
    {"return_in_non_target_keeps_solve_index", true, 4, {"type:1", "key:Return"}, 1, {{4, "1"}}, -1, 4, 4,
     false, "1.4240", true},
    {"solve_index_follows_committed_target", true, 0,
     {"type:1", "key:Return", "key:Down", "key:Down", "type:2", "key:Return", "click:5", "type:3", "key:Return"},
     3, {{0, "1"}, {2, "2"}, {5, "3"}}, 2, 5, 5, false, "*"},
    // Escape drops the pending solve and shows the stored value, selected.
    {"escape_drops_pending", true, 1, {"type:5", "key:Escape"}, 0, {}, -1, 1, 1, false, "1.0000", true},
    {"escape_then_leave", true, 1, {"type:5", "key:Escape", "key:Tab"}, 0, {}, 1, 2, 2, false, "1.0000"},
    // Moving between rows wraps.
    {"tab_wraps", true, 5, {"key:Tab"}, 0, {}, -1, 0, 0, false, "0.5653"},
    {"down_wraps", true, 5, {"key:Down"}, 0, {}, -1, 0, 0, false, "0.5653"},
    {"up_wraps", true, 0, {"key:Up"}, 0, {}, 0, 5, 5, false, "0.0000"},
    {"up_moves_back", false, 3, {"key:Up"}, 0, {}, 3, 2, 2, false, "0.0000"},
    // Ctrl+C copies and is never taken for Enter.
    {"ctrl_c_is_not_enter", true, 1, {"key:CtrlC"}, 0, {}, -1, 1, 1, false, "1.0000", true},
    // Leaving for another window commits; coming back focuses the row again.
    {"other_window_commits", true, 2, {"type:8", "away"}, 1, {{2, "8"}}, 2, -1, -1, false, "1.0000"},
    {"back_to_the_row", true, 2, {"type:8", "away", "back"}, 1, {{2, "8"}}, 2, 2, 2, false, "1.0000", true},
    // What the window wrote since (the commit's and the refocus's redisplays)
    // is no user's text: Return and leaving again solve but take nothing.
    {"back_then_return_and_leave", true, 2, {"type:8", "away", "back", "key:Return", "key:Tab"}, 2, {{2, "8"}},
     2, 3, 3, false, "1.0000"},
    {"sub_back_then_return", false, 2, {"type:8", "away", "back", "key:Return"}, 3, {{2, "8"}}, 2, 2, 2, false,
     "1.0000", true},
    // Substrate: Return solves twice, Shift+Return once; the key is read as a signed byte.
    {"sub_return_twice", false, 1, {"type:6", "key:Return"}, 2, {{1, "6"}}, 1, 1, 1, false, "1.0000", true},
    {"sub_enter_twice", false, 1, {"key:Enter"}, 2, {}, 1, 1, 1, false, "1.0000", true},
    {"sub_shift_return_once", false, 1, {"type:6", "key:ShiftReturn"}, 1, {{1, "6"}}, 1, 1, 1, false, "1.0000",
     true},
    {"sub_letters_refused", false, 1, {"type:q"}, 0, {}, -1, 1, 1, false, "1.0000", true},
    {"sub_304_as_digit", false, 1, {"char:304"}, 0, {}, -1, 1, 1, true, QString(QChar(304))},
    {"sub_321_as_letter", false, 1, {"char:321"}, 0, {}, -1, 1, 1, false, "1.0000", true},
    {"sub_200_passes", false, 1, {"char:200", "key:Tab"}, 0, {{1, QString(QChar(200))}}, 1, 2, 2, false, "*"},
    {"film_304_no_flag", true, 1, {"char:304"}, 0, {}, -1, 1, 1, false, QString(QChar(304))},
    // A character beyond U+FFFF counts by its whole code: 0x10030 is '0' and
    // 0x10041 'A' in the substrate's low byte; the film types both.
    {"sub_10030_as_digit", false, 1, {"char:65584"}, 0, {}, -1, 1, 1, true, QString::fromUcs4(U"\U00010030")},
    {"sub_10041_as_letter", false, 1, {"char:65601"}, 0, {}, -1, 1, 1, false, "1.0000", true},
    {"film_10041_typed", true, 1, {"char:65601"}, 0, {}, -1, 1, 1, false, QString::fromUcs4(U"\U00010041")},
    {"film_321_typed", true, 1, {"char:321"}, 0, {}, -1, 1, 1, false, QString(QChar(321))},
};

INSTANTIATE_TEST_SUITE_P(Table, CommitRules, ::testing::ValuesIn(commit_cases),
                         [](const auto& info) { return info.param.name; });

// The order of the delegate calls: the text is taken before the solve, the
// solve comes before the redisplay, and the redisplay after leaving a field
// already shows no focused row.
struct order_case {
  std::string name;
  bool film;
  std::vector<std::string> steps;  // from row 1, focused
  std::vector<std::string> calls;
};

void PrintTo(const order_case& c, std::ostream* os) { *os << c.name; }

class CallOrder : public ::testing::TestWithParam<order_case> {};

TEST_P(CallOrder, OfTheDelegates) {
  const order_case& c = GetParam();
  stand_in s(c.film);
  s.fs->focused_index = 1;
  s.fs->set_focus();
  ASSERT_EQ(s.focus_row(), 1);
  s.reset();
  for (const std::string& step : c.steps) run_step(s, step);
  EXPECT_EQ(s.calls, c.calls);
}

const order_case order_cases[] = {
    {"film_return", true, {"type:2", "key:Return"}, {"value 1", "solve", "show 1 sel"}},
    {"film_return_untouched", true, {"key:Return"}, {"solve", "show 1 sel"}},
    {"sub_return", false, {"type:2", "key:Return"}, {"value 1", "solve", "solve", "show 1 sel"}},
    {"sub_shift_return", false, {"type:2", "key:ShiftReturn"}, {"value 1", "solve", "show 1 sel"}},
    {"film_leave_pending", true, {"type:2", "key:Tab"}, {"value 1", "solve", "show -1", "show 2 sel"}},
    {"sub_leave_untouched", false, {"key:Down"}, {"show -1", "show 2 sel"}},
    {"sub_leave_after_backspace", false, {"key:Backspace", "key:Down"}, {"value 1", "show -1", "show 2 sel"}},
    {"film_click_elsewhere", true, {"type:2", "click:4"}, {"value 1", "solve", "show -1", "show 4 sel"}},
    {"sub_escape", false, {"type:2", "key:Escape"}, {"show 1 sel"}},
    {"film_popup", true, {"popup:5"}, {"mode 5", "show 1 sel"}},
    {"sub_popup", false, {"popup:4"}, {"mode 4", "show 1 sel"}},
};

INSTANTIATE_TEST_SUITE_P(Table, CallOrder, ::testing::ValuesIn(order_cases),
                         [](const auto& info) { return info.param.name; });

// The focus gain redisplays with the whole text selected, also after a click.
TEST(CommitRules, ClickFocusSelectsTheWholeText) {
  stand_in s(true);
  s.fs->focused_index = -1;
  s.reset();
  run_step(s, "click:3");
  EXPECT_EQ(s.fs->focused_index, 3);
  EXPECT_TRUE(s.fs->focus_is_selected);
  EXPECT_EQ(s.redisplays, 1);
  EXPECT_EQ(s.fs->value_edit(3)->selectedText(), "0.0000");
}

// Opening a field's contextual menu commits nothing and solves nothing.
TEST(CommitRules, ContextMenuCommitsNothing) {
  for (bool film : {true, false}) {
    stand_in s(film);
    s.fs->focused_index = 1;
    s.fs->set_focus();
    run_step(s, "type:4");
    s.reset();
    int solves_open = -1;
    std::size_t taken_open = 99;
    bool focused_open = false;
    QTimer::singleShot(0, [&] {
      solves_open = s.solves;
      taken_open = s.taken.size();
      focused_open = s.fs->focused_index == 1;
      if (QWidget* m = QApplication::activePopupWidget()) m->close();
    });
    EditQuant* e = s.fs->value_edit(1);
    QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(5, 5), e->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(e, &ev);
    EXPECT_EQ(solves_open, 0);
    EXPECT_EQ(taken_open, 0u);
    EXPECT_TRUE(focused_open);
  }
}

TEST(CommitRules, PopupChangeRedisplaysWithoutSolving) {
  for (bool film : {true, false}) {
    stand_in s(film);
    s.reset();
    s.fs->func_mode(4)->setCurrentIndex(1);
    EXPECT_EQ(s.modes, std::vector<int>{4});
    EXPECT_EQ(s.redisplays, 1);
    EXPECT_EQ(s.solves, 0);
    EXPECT_EQ(s.fs->solve_index, -1);
  }
}

TEST(CommitRules, DeactivationDisablesAndKeepsTheRow) {
  stand_in s(false);
  s.fs->focused_index = 4;
  s.fs->set_focus();
  s.to_other_window();
  EXPECT_FALSE(s.fs->Selector1()->isEnabled());
  for (int i = 0; i < 6; ++i) {
    EXPECT_FALSE(s.fs->value_edit(i)->isEnabled());
    EXPECT_FALSE(s.fs->func_mode(i)->isEnabled());
  }
  EXPECT_EQ(s.fs->focused_index, -1);
  s.back();
  EXPECT_TRUE(s.fs->Selector1()->isEnabled());
  EXPECT_TRUE(s.fs->func_mode(5)->isEnabled());
  EXPECT_EQ(s.focus_row(), 4);
  EXPECT_EQ(s.fs->focused_index, 4);
}

TEST(CommitRules, UnsetDelegatesDoNothing) {
  func_select_film f;
  func_select_sub g;
  for (func_select* fs : {static_cast<func_select*>(&f), static_cast<func_select*>(&g)}) {
    fs->need_solve = fs->need_set_values = true;
    fs->do_solve();
    fs->do_set_values();
    fs->draw();
    fs->get_value(0, "1");
    fs->get_mode(0);
    EXPECT_FALSE(fs->need_solve);
    EXPECT_FALSE(fs->need_set_values);
    fs->focused_index = 9;  // a row no field has
    fs->set_focus();
    fs->focused_index = -1;
    fs->set_focus();
  }
  f.set_mode(3);
}

}  // namespace

namespace {

// draw: the strip, then (film) every row's mode shown again, then one redisplay.
TEST(Draw, OrderOfCalls) {
  std::vector<std::string> log;
  func_select_film f;
  f.set_mode_ptr = [&](std::int8_t r) { log.push_back("mode " + std::to_string(r)); };
  f.set_values_ptr = [&] { log.push_back("values"); };
  f.draw();
  EXPECT_EQ(log, (std::vector<std::string>{"mode 0", "mode 1", "mode 2", "mode 3", "mode 4", "mode 5", "values"}));
  log.clear();
  func_select_sub g;
  g.Selector1()->set_values_ptr = [&] { log.push_back("strip values"); };
  g.draw();
  g.set_values();
  EXPECT_EQ(log, (std::vector<std::string>{"strip values", "strip values"}));
}

}  // namespace
