#pragma once
// Helpers of the panel window tests: the program's start-up in a private data
// folder, and the user's actions on the panels (type into a row, drag a
// marker of the selector strip, pick a row's unit, a contextual click).

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QTest>
#include <vector>

#include <gtest/gtest.h>

#include "app/App.h"
#include "app/platform.h"
#include "controls/EditQuant.h"
#include "controls/Selector.h"
#include "panels/film_window.h"
#include "panels/func_select.h"
#include "panels/panel_common.h"
#include "panels/substrate_window.h"
#include "tests/gui_test_util.h"

namespace paneltest {

// The start-up as main runs it.
inline void start() {
  app().start_up();
}

// Makes a window the active one, as a click on its frame would.
inline void activate(cWindow& w) {
  w.show_front();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

using guitest::click;

// A click into the field, the text typed key by key, then Return.
inline void type_into(EditQuant* f, const QString& text) {
  click(f);
  QTest::keyClicks(f, text);
  QTest::keyClick(f, Qt::Key_Return);
}

// Drags the marker that stands on slot `from` to slot `to` with the left
// button (slot s: box top 2 + 30 s, 28 high, on a 24 x 182 strip).
// One move of the pointer over the strip with the left button held.
inline void move_pointer(Selector* s, QPointF p) {
  QMouseEvent m(QEvent::MouseMove, p, s->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(s, &m);
}

inline void drag_marker(Selector* s, int from, int to) {
  const QPoint a(12, 16 + 30 * from), b(12, 16 + 30 * to);
  QTest::mousePress(s, Qt::LeftButton, {}, a);
  for (int step = 1; step <= 3; ++step) move_pointer(s, QPointF(a.x(), a.y() + (b.y() - a.y()) * step / 3.0));
  QTest::mouseRelease(s, Qt::LeftButton, {}, b);
}

// Takes the marker on `slot` and moves it a little down and back, the button
// still held (release it with release_marker).
inline void jiggle_marker(Selector* s, int slot) {
  const QPoint on(12, 16 + 30 * slot);
  QTest::mousePress(s, Qt::LeftButton, {}, on);
  for (int dy : {6, 0}) move_pointer(s, QPointF(on.x(), on.y() + dy));
}

inline void release_marker(Selector* s, int slot) { QTest::mouseRelease(s, Qt::LeftButton, {}, QPoint(12, 16 + 30 * slot)); }

// Picks item `mode` of a row's unit pop-up from the keyboard, as a user does.
inline void pick_mode(QComboBox* c, int mode) {
  while (c->currentIndex() < mode) QTest::keyClick(c, Qt::Key_Down);
  while (c->currentIndex() > mode) QTest::keyClick(c, Qt::Key_Up);
}

// A contextual click (a QTest right click raises no QContextMenuEvent) at a
// point of widget w.
inline void context_click(QWidget* w, QPoint at) {
  QContextMenuEvent e(QContextMenuEvent::Mouse, at, w->mapToGlobal(at));
  QApplication::sendEvent(w, &e);
}

inline QStringList texts(const func_select* fs) {
  QStringList t;
  for (int i = 0; i < 6; ++i) t << fs->value_edit(i)->text();
  return t;
}

inline int colour_code(const EditQuant* f) {
  const QRgb c = f->back_color().rgb() & 0xFFFFFF;
  if (c == 0xFFFFFF) return 0;
  if (c == 0xFFFA00) return 1;
  if (c == 0xFFC000) return 2;
  return -1;
}

// Every test gets the shared seams and a menu chooser that records the
// entries offered and picks `pick`.
class panel_fixture : public guitest::seams_fixture {
 protected:
  std::vector<QStringList> menus;  // entries of every menu offered
  QString pick;                    // the entry the user chooses ("" cancels)

  void SetUp() override {
    seams_fixture::SetUp();
    panels::set_menu_chooser([this](const QStringList& entries) {
      menus.push_back(entries);
      return entries.contains(pick) ? pick : QString();
    });
  }
  void TearDown() override {
    seams_fixture::TearDown();
    panels::set_menu_chooser({});
  }
  // Starts the program and waits until the Film window is in front.
  void start_program() {
    start();
    activate(film());
  }
  void restart() {
    app_teardown();
    start_program();
  }
};

}  // namespace paneltest
