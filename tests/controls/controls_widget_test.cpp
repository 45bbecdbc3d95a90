// The input controls as widgets: the key-code mapping, EditQuant's hooks,
// focus reasons and contextual menu, contextRect's strict test, and the
// selector strip driven by real mouse events and painted in its four states.

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

#include <gtest/gtest.h>

#include "app/Prefs.h"
#include "controls/EditQuant.h"
#include "controls/Selector.h"
#include "controls/contextRect.h"
#include "controls/keys.h"

namespace {

// ---- key codes ----

struct key_case {
  Qt::Key key;
  Qt::KeyboardModifiers mods;
  QString text;
  int code;
};

TEST(WindowKeyCode, Table) {
  const key_case cases[] = {
      {Qt::Key_Tab, Qt::NoModifier, "\t", 9},
      {Qt::Key_Backtab, Qt::ShiftModifier, "", 9},
      {Qt::Key_Return, Qt::NoModifier, "\r", 13},
      {Qt::Key_Enter, Qt::KeypadModifier, "\r", 3},
      {Qt::Key_Escape, Qt::NoModifier, "\x1b", 27},
      {Qt::Key_Left, Qt::NoModifier, "", 28},
      {Qt::Key_Right, Qt::NoModifier, "", 29},
      {Qt::Key_Up, Qt::NoModifier, "", 30},
      {Qt::Key_Down, Qt::NoModifier, "", 31},
      {Qt::Key_5, Qt::NoModifier, "5", '5'},
      {Qt::Key_5, Qt::KeypadModifier, "5", '5'},
      {Qt::Key_A, Qt::ShiftModifier, "A", 'A'},
      {Qt::Key_Minus, Qt::NoModifier, "-", '-'},
      {Qt::Key_Backspace, Qt::NoModifier, "\b", 8},
      {Qt::Key_Home, Qt::NoModifier, "", 0},
      {Qt::Key_C, Qt::ControlModifier, "\x03", 0},  // Ctrl+C is never Enter
      {Qt::Key_Return, Qt::ControlModifier, "\r", 0},
      {Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x130)), 0x130},
      // Beyond U+FFFF: the whole character's code, not its first surrogate.
      {Qt::Key_unknown, Qt::NoModifier, QString::fromUcs4(U"\U00010030"), 0x10030},
      {Qt::Key_unknown, Qt::NoModifier, QString::fromUcs4(U"\U0001F600x"), 0x1F600},
  };
  for (const key_case& c : cases) {
    QKeyEvent e(QEvent::KeyPress, c.key, c.mods, c.text);
    EXPECT_EQ(window_key_code(&e), c.code) << c.key;
  }
  EXPECT_EQ(window_key_code(nullptr), 0);
}

// ---- EditQuant ----

struct field_window {
  std::vector<std::string> log;  // outlives the fields, which report while dying
  QWidget w;
  EditQuant* a;
  EditQuant* b;
  field_window() {
    auto* l = new QVBoxLayout(&w);
    a = new EditQuant(&w);
    b = new EditQuant(&w);
    l->addWidget(a);
    l->addWidget(b);
    for (auto [e, n] : {std::pair{a, "a"}, std::pair{b, "b"}}) {
      std::string name = n;
      e->got_focus = [this, name] { log.push_back("in " + name); };
      e->lost_focus = [this, name] { log.push_back("out " + name); };
    }
    w.show();
    w.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
  }
};

TEST(EditQuant, KeyHookRefusesOrPasses) {
  field_window f;
  std::vector<int> codes;
  f.a->key_down = [&](int code) {
    codes.push_back(code);
    return code == 'x' || code == 9;  // refuse x, take Tab
  };
  f.a->setFocus();
  QTest::keyClicks(f.a, "1x2");
  EXPECT_EQ(f.a->text(), "12");
  QTest::keyClick(f.a, Qt::Key_Tab);  // taken: the focus stays
  EXPECT_TRUE(f.a->hasFocus());
  EXPECT_EQ(codes, (std::vector<int>{'1', 'x', '2', 9}));
  f.a->key_down = [](int) { return false; };
  QTest::keyClick(f.a, Qt::Key_Tab);  // passed on: Qt moves the focus
  EXPECT_TRUE(f.b->hasFocus());
}

TEST(EditQuant, FocusReasons) {
  field_window f;
  f.a->setFocus(Qt::OtherFocusReason);
  f.log.clear();
  const Qt::FocusReason ignored[] = {Qt::PopupFocusReason, Qt::MenuBarFocusReason};
  for (Qt::FocusReason r : ignored) {
    QFocusEvent out(QEvent::FocusOut, r), in(QEvent::FocusIn, r);
    QApplication::sendEvent(f.a, &out);
    QApplication::sendEvent(f.a, &in);
  }
  EXPECT_TRUE(f.log.empty());
  QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QApplication::sendEvent(f.a, &out);
  EXPECT_EQ(f.log, (std::vector<std::string>{"out a"}));
  f.log.clear();
  f.b->setFocus(Qt::MouseFocusReason);
  EXPECT_EQ(f.log, (std::vector<std::string>{"out a", "in b"}));
}

// Qt activates the window switched to before it takes the focus from the
// field left behind; the field reports leaving first, and once.
TEST(EditQuant, LeavingForAnotherWindowComesBeforeItsActivation) {
  field_window f;
  struct other_window : QWidget {
    std::vector<std::string>* log = nullptr;
    bool event(QEvent* e) override {
      if (e->type() == QEvent::WindowActivate) log->push_back("activate other");
      return QWidget::event(e);
    }
  } other;
  other.log = &f.log;
  other.resize(50, 50);
  f.a->setFocus();
  f.log.clear();
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  EXPECT_EQ(f.log, (std::vector<std::string>{"out a", "activate other"}));
  f.w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f.w));
  EXPECT_EQ(f.log, (std::vector<std::string>{"out a", "activate other", "in a"}));
}

// A click that gives the focus keeps the whole-text selection the holder made.
TEST(EditQuant, ClickFocusKeepsHolderSelection) {
  field_window f;
  f.b->setText("0.12345");
  f.b->got_focus = [&] { f.b->selectAll(); };
  f.a->setFocus();
  QTest::mouseClick(f.b, Qt::LeftButton, {}, QPoint(10, f.b->height() / 2));
  EXPECT_TRUE(f.b->hasFocus());
  EXPECT_EQ(f.b->selectedText(), "0.12345");
  // Without a holder selection a click only places the cursor.
  f.a->setText("777");
  f.b->setFocus();
  QTest::mouseClick(f.a, Qt::LeftButton, {}, QPoint(5, f.a->height() / 2));
  EXPECT_FALSE(f.a->hasSelectedText());
}

TEST(EditQuant, BackgroundAndScroll) {
  EditQuant e;
  EXPECT_EQ(e.back_color(), QColor(Qt::white));
  e.set_back_color(QColor(0xFF, 0xFA, 0x00));
  EXPECT_EQ(e.palette().color(QPalette::Base), QColor(0xFF, 0xFA, 0x00));
  e.setText("123456789");
  e.scroll_to_start();
  EXPECT_EQ(e.cursorPosition(), 0);
  e.selectAll();
  e.scroll_to_start();
  EXPECT_EQ(e.selectedText(), "123456789");
  EXPECT_EQ(e.cursorPosition(), 0);
}

// Only the user's edits raise text_changed and mark the field edited(): keys,
// QLineEdit's own editing (which the Edit menu uses) and the field's menu.
// The program's show_text clears edited(); text set by code raises nothing.
struct edit_case {
  const char* name;
  std::function<void(EditQuant&)> edit;
  const char* text_after;  // from "1.2345", the cursor at its end
};

TEST(EditQuant, OnlyTheUsersEditsCount) {
  const edit_case cases[] = {
      {"typed", [](EditQuant& e) { QTest::keyClicks(&e, "7"); }, "1.23457"},
      {"backspace", [](EditQuant& e) { QTest::keyClick(&e, Qt::Key_Backspace); }, "1.234"},
      {"ctrl+v", [](EditQuant& e) { QTest::keyClick(&e, Qt::Key_V, Qt::ControlModifier); }, "1.2345-8"},
      {"platform cut", [](EditQuant& e) { e.selectAll(); e.cut(); }, ""},
      {"menu cut", [](EditQuant& e) { e.contextual_menu_action("Cut"); }, ""},
      {"menu delete", [](EditQuant& e) { e.contextual_menu_action("Delete"); }, ""},
      {"menu paste", [](EditQuant& e) { e.contextual_menu_action("Paste"); }, "1.2345-8"},
  };
  for (const edit_case& c : cases) {
    SCOPED_TRACE(c.name);
    field_window f;
    EditQuant& e = *f.a;
    e.setFocus();
    e.show_text("1.2345");
    e.setCursorPosition(6);
    int changes = 0;
    e.text_changed = [&] { ++changes; };
    EXPECT_FALSE(e.edited());
    QGuiApplication::clipboard()->setText("-8");
    c.edit(e);
    EXPECT_EQ(e.text(), c.text_after);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(e.edited());
    e.setText("2");  // code's text: no edit, and the user's edit still stands
    EXPECT_TRUE(e.edited());
    e.show_text("3");
    EXPECT_FALSE(e.edited());
    EXPECT_EQ(changes, 1);
    e.text_changed = nullptr;
  }
}

// No length limit: a pasted text longer than QLineEdit's default limit of
// 32767 characters arrives whole, whichever way it is pasted.
TEST(EditQuant, TakesTextOfAnyLength) {
  const QString blanks_then_number = QString(40000, ' ') + "0.75";
  const struct {
    const char* name;
    std::function<void(EditQuant&)> paste;
  } cases[] = {
      {"ctrl+v", [](EditQuant& e) { QTest::keyClick(&e, Qt::Key_V, Qt::ControlModifier); }},
      {"menu paste", [](EditQuant& e) { e.contextual_menu_action("Paste"); }},
      {"platform paste", [](EditQuant& e) { e.paste(); }},
  };
  for (const auto& c : cases) {
    field_window f;
    f.a->setFocus();
    QGuiApplication::clipboard()->setText(blanks_then_number);
    c.paste(*f.a);
    EXPECT_EQ(f.a->text(), blanks_then_number) << c.name;
  }
  EditQuant e;
  e.show_text(blanks_then_number + blanks_then_number);
  EXPECT_EQ(e.text().size(), 2 * blanks_then_number.size());
}

// The program's text replaces a different text and shows its start; the same
// text again keeps the selection the holder made.
TEST(EditQuant, ShowTextKeepsAnEqualTextAsItIs) {
  EditQuant e;
  e.show_text("123456789");
  EXPECT_EQ(e.text(), "123456789");
  EXPECT_EQ(e.cursorPosition(), 0);
  e.setSelection(2, 3);
  e.show_text("123456789");
  EXPECT_EQ(e.selectedText(), "345");
  e.show_text("5");
  EXPECT_EQ(e.text(), "5");
  EXPECT_FALSE(e.hasSelectedText());
}

struct menu_case {
  const char* entry;
  int sel_start, sel_len;  // selection before the action
  const char* clip_before;
  const char* text_after;
  const char* clip_after;
};

TEST(EditQuant, ContextualMenuActions) {
  const menu_case cases[] = {
      {"Cut", 1, 2, "old", "", "1.2345"},  // the whole text, not the selection
      {"Copy", 1, 2, "old", "1.2345", "1.2345"},
      {"Paste", 0, 6, "42", "42", "42"},
      {"Paste", 6, 0, "9", "1.23459", "9"},
      {"Delete", 1, 2, "old", "", "old"},
      {"Select All", 0, 0, "old", "1.2345", "old"},
      {"Nothing", 0, 0, "old", "1.2345", "old"},
  };
  QClipboard* cb = QGuiApplication::clipboard();
  for (const menu_case& c : cases) {
    EditQuant e;
    e.setText("1.2345");
    e.setSelection(c.sel_start, c.sel_len);
    cb->setText(c.clip_before);
    EXPECT_TRUE(e.contextual_menu_action(c.entry));
    EXPECT_EQ(e.text(), c.text_after) << c.entry;
    EXPECT_EQ(cb->text(), c.clip_after) << c.entry;
    if (std::string(c.entry) == "Select All") {
      EXPECT_EQ(e.selectedText(), "1.2345");
    }
  }
  EditQuant empty;
  cb->setText("x");
  empty.contextual_menu_action("Copy");
  EXPECT_EQ(cb->text(), "");
}

// The real menu: its entries, the focus it takes, and no focus hook while it
// is open or closed again.
TEST(EditQuant, ContextMenuEventTakesFocusAndCommitsNothing) {
  field_window f;
  f.a->setFocus();
  f.b->setText("5.5");
  f.log.clear();
  QStringList seen;
  std::vector<std::string> open_log;
  QTimer::singleShot(0, [&] {
    open_log = f.log;
    auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(m, nullptr);
    for (QAction* a : m->actions()) seen << (a->isSeparator() ? "-" : a->text());
    for (QAction* a : m->actions())
      if (a->text() == "Copy") m->setActiveAction(a);
    QTest::keyClick(m, Qt::Key_Return);
  });
  QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(5, 5), f.b->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(f.b, &ev);
  EXPECT_EQ(seen, EditQuant::menu_entries());
  // While the menu is open nothing but the click's own focus change reached
  // the holder. (Closing the popup deactivates the window on the offscreen
  // platform, which counts as leaving; a real display keeps it active.)
  EXPECT_EQ(open_log, (std::vector<std::string>{"out a", "in b"}));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "5.5");
}

// ---- contextRect ----

TEST(contextRect, StrictInsideInWindowCoordinates) {
  QWidget w;
  w.resize(300, 300);
  auto* holder = new QWidget(&w);
  holder->setGeometry(10, 20, 250, 250);
  auto* r = new contextRect(holder);
  r->setGeometry(120, 8, 110, 188);  // window frame: 130..240 x 28..216
  struct pt { qint64 x, y; bool in; } pts[] = {
      {131, 29, true}, {239, 215, true}, {130, 100, false}, {240, 100, false},
      {200, 28, false}, {200, 216, false}, {125, 50, false},
  };
  for (const pt& p : pts) EXPECT_EQ(r->Is_in(p.x, p.y), p.in) << p.x << "," << p.y;
  r->setGeometry(120, 8, 0, 188);
  EXPECT_FALSE(r->Is_in(130, 100));
}

// ---- Selector widget ----

struct strip_fixture : ::testing::Test {
  QWidget w;
  Selector* s = nullptr;
  std::vector<std::pair<int, int>> reports;
  int set_values_calls = 0, changed_calls = 0;
  void SetUp() override {
    Prefs().revers_cont = false;
    s = new Selector(&w);
    s->move(5, 5);
    w.resize(40, 200);
    s->get_func_ptr = [this](std::int8_t p, std::int8_t r) { reports.emplace_back(p, r); };
    s->set_values_ptr = [this] { ++set_values_calls; };
    s->changed_selector_ptr = [this] { ++changed_calls; };
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  }
  void TearDown() override { Prefs().revers_cont = false; }
  void place(std::initializer_list<int> f) {
    std::int8_t a[4];
    int i = 0;
    for (int v : f) a[i++] = static_cast<std::int8_t>(v);
    s->set_funcs(a);
  }
  void drag(Qt::MouseButton b, QPoint from, std::initializer_list<int> ys) {
    QTest::mousePress(s, b, {}, from);
    for (int y : ys) QTest::mouseMove(s, QPoint(from.x(), y));
    QTest::mouseRelease(s, b, {}, QPoint(from.x(), ys.size() ? *(ys.end() - 1) : from.y()));
  }
};

TEST_F(strip_fixture, OpenedInConstructor) {
  EXPECT_EQ(s->size(), QSize(24, 182));
  EXPECT_EQ(s->sPic.size(), QSize(20, 28));
  EXPECT_EQ(s->marker[3].ypos, 92);
  EXPECT_EQ(s->focusPolicy(), Qt::NoFocus);
  // A placing before the first show stays (no opening at show time).
  Selector hidden;
  const std::int8_t f[4] = {2, 3, 4, 5};
  hidden.set_funcs(f);
  hidden.show();
  EXPECT_EQ(hidden.marker[0].ypos, 62);
}

TEST_F(strip_fixture, MouseDragsReportAsTheLogic) {
  place({0, 1, 2, 3});
  drag(Qt::LeftButton, {10, 40}, {50, 75});
  EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{0, 0}, {1, 2}, {2, 3}, {3, 4}}));
  EXPECT_EQ(set_values_calls, 1);
  EXPECT_EQ(changed_calls, 2);
  EXPECT_FALSE(s->dragging());

  reports.clear();
  place({0, 1, 2, 5});
  drag(Qt::LeftButton, {10, 160}, {260, 230});  // beyond the strip and back
  EXPECT_EQ(s->marker[3].ypos, 122);            // 152 - 30
  EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {2, 2}, {3, 4}}));
}

TEST_F(strip_fixture, OnlyAHitWithTheLeftButtonDrags) {
  place({0, 1, 2, 3});
  drag(Qt::LeftButton, {10, 31}, {80, 120});  // between boxes
  drag(Qt::RightButton, {10, 40}, {80, 120});
  drag(Qt::LeftButton, {1, 40}, {80});  // on the margin
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(set_values_calls, 0);
  EXPECT_EQ(changed_calls, 0);
  EXPECT_EQ(s->marker[1].ypos, 32);
}

TEST_F(strip_fixture, ReversedModeReadAfresh) {
  place({0, 1, 2, 3});
  Prefs().revers_cont = true;
  place({0, 2, 3, 5});  // markers on rows 1 and 4
  drag(Qt::LeftButton, {10, 40}, {70});  // marker 0 to slot 2
  EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {2, 3}, {3, 5}}));
  EXPECT_TRUE(s->is_func(1));
  EXPECT_FALSE(s->is_func(2));
}

// Ground, marker fill, marker outline and frame, sampled from the painting.
TEST_F(strip_fixture, PaintsFourStates) {
  struct state { bool rev, enabled; QColor ground, fill; bool outline, frame; } states[] = {
      {false, true, {255, 255, 255}, {0, 0, 255}, true, true},
      {true, true, {0, 0, 255}, {255, 255, 255}, true, false},
      {false, false, {255, 255, 255}, {191, 191, 255}, false, false},
      {true, false, {191, 191, 255}, {255, 255, 255}, false, false},
  };
  for (const state& st : states) {
    Prefs().revers_cont = st.rev;
    place({0, 1, 2, 3});  // reversed: markers on rows 4 and 5
    s->setEnabled(st.enabled);
    const QImage img = s->grab().toImage();
    const int top = st.rev ? 122 : 2;  // marker 0
    SCOPED_TRACE(std::to_string(st.rev) + std::to_string(st.enabled));
    EXPECT_EQ(img.pixelColor(12, top + 14), st.fill);
    const QColor edge = st.outline ? QColor(Qt::black) : st.fill;
    // The box's four edges (20 x 28 at x = 2), and the 1-pixel margin beside it.
    for (QPoint p : {QPoint(2, top + 14), QPoint(21, top + 14), QPoint(12, top), QPoint(12, top + 27)})
      EXPECT_EQ(img.pixelColor(p), edge) << p.x() << "," << p.y();
    EXPECT_EQ(img.pixelColor(22, top + 14), st.ground);
    EXPECT_EQ(img.pixelColor(12, top + 29), st.ground);  // between boxes
    EXPECT_EQ(img.pixelColor(1, 100), st.ground);
    EXPECT_EQ(img.pixelColor(0, 100), st.frame ? QColor(Qt::black) : st.ground);
    EXPECT_EQ(img.pixelColor(23, 181), st.frame ? QColor(Qt::black) : st.ground);
    // Rows that are targets show the fill in normal mode and the ground in
    // reversed mode: row 2 is a target either way.
    EXPECT_EQ(img.pixelColor(12, 62 + 14), st.rev ? st.ground : st.fill);
  }
}

}  // namespace
