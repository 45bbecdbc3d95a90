// The program on a real X display with a window manager (run through
// with_wm.sh): which window ends in front and active, and what the menu bar
// does to the keyboard focus, which the offscreen platform cannot show (it
// activates every window it shows).

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "../app/app_test_util.h"
#include "controls/EditQuant.h"
#include "datawin/data_window.h"
#include "panels/substrate_window.h"

namespace {

using apptest::app_fixture;
using desktop = app_fixture;

// Waits until `w` is the active window, as the window manager decides.
bool becomes_active(QWidget* w, int ms = 3000) {
  for (int t = 0; t < ms; t += 20) {
    if (QApplication::activeWindow() == w) return true;
    QTest::qWait(20);
  }
  return QApplication::activeWindow() == w;
}

QString active_title() {
  QWidget* w = QApplication::activeWindow();
  return w ? w->windowTitle() : QString("(none)");
}

// Chooses item `item` of menu `menu` (its caption) in window w's menu bar with the mouse.
void choose(cWindow* w, const QString& menu, const QString& item) {
  QMenuBar* bar = w->menu_bar();
  ASSERT_NE(bar, nullptr);
  QAction* m = nullptr;
  for (QAction* a : bar->actions())
    if (a->text() == menu) m = a;
  ASSERT_NE(m, nullptr) << menu.toStdString();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(m).center());
  QMenu* popup = m->menu();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
  QAction* a = nullptr;
  for (QAction* i : popup->actions())
    if (i->text() == item) a = i;
  ASSERT_NE(a, nullptr) << item.toStdString();
  QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(a).center());
}

TEST_F(desktop, the_film_window_ends_in_front_and_active_after_every_start) {
  apptest::start();
  EXPECT_TRUE(becomes_active(&film())) << "first start: " << active_title().toStdString();
  EXPECT_TRUE(substrate().isVisible());
  app().FileQuit_Action();
  restart();
  EXPECT_TRUE(becomes_active(&film())) << "restart: " << active_title().toStdString();
}

// Each window's frame goes where its block says, and comes back there: a
// restart writes the same places again (no drift by the frame's size), and
// the Data window shown at start-up stays behind the Film window.
TEST_F(desktop, window_places_survive_restarts) {
  apptest::start();
  show_window(&data_window());
  app().FileQuit_Action();
  const QByteArray first = bytes();
  for (int run = 0; run < 2; ++run) {
    restart();
    EXPECT_TRUE(data_window().isVisible());
    EXPECT_TRUE(becomes_active(&film())) << "the Data window stays behind: " << active_title().toStdString();
    EXPECT_EQ(data_window().frameGeometry().topLeft(), data_window().pos());
    app().FileQuit_Action();
    // Every window block (the last five bytes of each block: Top, Left, Visible).
    const QByteArray now = bytes();
    for (const int end : {23, 324, 585, 634, 683, 769, 788})
      EXPECT_EQ(now.mid(end - 5, 5).toHex(), first.mid(end - 5, 5).toHex())
          << "block ending at " << end << ", restart " << run + 1;
  }
}

TEST_F(desktop, a_closed_film_window_comes_back_through_the_substrate_windows_menu) {
  apptest::start();
  ASSERT_TRUE(becomes_active(&film()));
  film().close();
  EXPECT_FALSE(film().isVisible());
  EXPECT_FALSE(app().quitting);
  show_window(&substrate());
  ASSERT_TRUE(becomes_active(&substrate()));
  choose(&substrate(), "View", "Film");
  EXPECT_TRUE(film().isVisible());
  EXPECT_TRUE(becomes_active(&film())) << active_title().toStdString();
}

// A menu of the menu bar opened while a value is being typed, and closed
// with Escape, gives the focus back to that field: nothing is committed and
// the next key goes on into the field, in every window that shows the menus.
TEST_F(desktop, a_menu_closed_with_escape_gives_the_field_back) {
  apptest::start();
  for (cWindow* w : {static_cast<cWindow*>(&film()), static_cast<cWindow*>(&substrate())}) {
    SCOPED_TRACE(w->windowTitle().toStdString());
    show_window(w);
    ASSERT_TRUE(becomes_active(w));
    auto* field = w->findChildren<EditQuant*>().value(0);
    ASSERT_NE(field, nullptr);
    QTest::mouseClick(field, Qt::LeftButton);
    ASSERT_TRUE(field->hasFocus());
    QTest::keyClicks(field, "0.3");
    const QString typed = field->text();
    const QByteArray before = bytes();

    QMenuBar* bar = w->menu_bar();
    QAction* file = bar->actions().value(0);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file).center());
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr) << "the File menu is open";
    QTest::keyClick(popup, Qt::Key_Escape);
    QTest::qWait(100);

    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_EQ(field->text(), typed) << "not committed, so not redisplayed";
    QTest::keyClicks(QApplication::focusWidget(), "5");
    EXPECT_EQ(field->text(), typed + "5") << "the next key goes into the field";
    EXPECT_EQ(bytes(), before);
  }
}

}  // namespace
