#include "app/cWindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QVBoxLayout>

#include "app/App.h"
#include "solver/state_file.h"

bool place_on_a_screen(QPoint pos, QSize size) {
  // The strip along the top of the frame where the title bar is: at least a
  // grip of it must lie on some screen for the user to reach the window.
  const QRect strip(pos, QSize(std::max(size.width(), 1), 24));
  for (const QScreen* s : QGuiApplication::screens()) {
    const QRect r = strip.intersected(s->geometry());
    if (r.width() >= 40 || (r.width() >= 1 && r.width() == strip.width())) return true;
  }
  return false;
}

cWindow::cWindow(const QString& title, QSize content_size) : QWidget(nullptr, window_frame_flags) {
  setWindowTitle(title);
  // No focus by click: a contextual click on the window's surface must leave
  // the focus where it is. The window takes the focus itself (take_focus)
  // where its logic says so; setFocus works whatever the policy.
  setFocusPolicy(Qt::NoFocus);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  menu_bar_ = new QMenuBar(this);
  app().fill_menu_bar(menu_bar_);
  layout->setMenuBar(menu_bar_);
  content_ = new QWidget(this);
  content_->setFixedSize(content_size);
  layout->addWidget(content_);
  // The window has its fixed size from the start, before it is ever shown
  // (Organize and the factory places use it).
  layout->activate();
  app().add_shortcuts(this);
  held_ = app().hold_back(this);
}

void cWindow::setVisible(bool visible) {
  // A window the start-up shows and hides again within one go (the factory
  // state shows the panels, the state file may hide them) would reach a
  // window manager as a quick map, unmap and map, which can leave it off the
  // screen for good; so during the start-up only the wish is kept.
  if (held_) {
    held_visible_ = visible;
    return;
  }
  QWidget::setVisible(visible);
}

void cWindow::reveal() {
  if (!held_) return;
  held_ = false;
  QWidget::setVisible(held_visible_);
}

cWindow::~cWindow() = default;

void cWindow::apply_place(int top, int left) {
  QPoint p(left, top);
  if (!place_on_a_screen(p, sizeHint().expandedTo(content_->size()))) {
    const QPoint f = factory_offset();
    p = QPoint(app().pos_left + f.x(), app().pos_top + f.y());
  }
  move(p);
}

void cWindow::read_window(const window_block& b) {
  apply_place(b.top, b.left);
  setVisible(b.visible);
}

void cWindow::read_window(const window_block& b, bool& visible) {
  apply_place(b.top, b.left);
  visible = b.visible;
  hide();
}

void cWindow::write_window(window_block& b) const {
  const QPoint p = pos();
  // The block keeps the low 16 bits; reading sign-extends them back.
  b.top = static_cast<std::int16_t>(static_cast<std::uint16_t>(p.y() & 0xFFFF));
  b.left = static_cast<std::int16_t>(static_cast<std::uint16_t>(p.x() & 0xFFFF));
  b.visible = shown();
}

void cWindow::reset_window(int x, int y, bool visible) {
  last_reset_ = QPoint(x, y);
  move(app().pos_left + x, app().pos_top + y);
  setVisible(visible);
}

void cWindow::show_front() { show_window(this); }

void cWindow::take_focus() { setFocus(Qt::OtherFocusReason); }

bool cWindow::is_background(QPoint pos) const {
  const QWidget* w = childAt(pos);
  return w == nullptr || w == content_;
}

void hide_instead_of_close(QWidget* w, QCloseEvent* e) {
  const auto* c = qobject_cast<const cWindow*>(w);
  if (app().quitting || !(c ? c->shown() : w->isVisible())) {
    e->accept();
    return;
  }
  // Closing the last visible window quits: Quit saves while this window is
  // still shown, so the next start shows it again.
  if (!app().other_window_visible(w)) {
    // The user may stay where the settings could not be saved: the window
    // then stays as it was.
    if (app().quit(App::quit_from::program))
      e->accept();
    else
      e->ignore();
    return;
  }
  e->ignore();
  w->hide();
}

void cWindow::closeEvent(QCloseEvent* e) { hide_instead_of_close(this, e); }

bool cWindow::focusNextPrevChild(bool next) {
  if (focusWidget() == nullptr || focusWidget() == this) return true;
  return QWidget::focusNextPrevChild(next);
}
