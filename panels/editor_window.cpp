#include "panels/editor_window.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QShowEvent>

#include "app/App.h"
#include "controls/EditQuant.h"
#include "controls/Selector.h"
#include "controls/keys.h"
#include "panels/func_select.h"
#include "panels/panel_common.h"

editor_window::editor_window(const QString& title, QSize content_size) : cWindow(title, content_size) {}

editor_window::~editor_window() {
  // Qt deletes the controls after this body: a field losing the focus then
  // must not reach the half-destroyed window through a delegate.
  if (!editor_) return;
  editor_->solve_ptr = nullptr;
  editor_->get_value_ptr = nullptr;
  editor_->get_mode_ptr = nullptr;
  Selector* s = editor_->Selector1();
  s->set_values_ptr = nullptr;
  s->get_func_ptr = nullptr;
  s->changed_selector_ptr = nullptr;
}

void editor_window::place_editor(func_select* editor, const QRect& geometry) {
  editor_ = editor;
  editor_->setGeometry(geometry);
  editor_->focused_index = 0;
  editor_->solve_index = -1;
}

void editor_window::bind_editor() {
  editor_->solve_ptr = [this] { solve(); };
  editor_->get_mode_ptr = [this](std::int8_t row) { get_mode(row); };
  Selector* s = editor_->Selector1();
  s->set_values_ptr = [this] { set_values(); };
  s->get_func_ptr = [this](std::int8_t slot, std::int8_t row) { get_func(slot, row); };
  s->changed_selector_ptr = [this] { changed_selector(); };
}

// ---- rows ----

void editor_window::get_func(std::int8_t slot, std::int8_t row) {
  if (slot < 0 || slot > 3) return;
  fList[slot] = row;
}

void editor_window::set_funcs() {
  if (app().quitting) return;
  editor_->Selector1()->set_funcs(fList);
}

void editor_window::get_mode(std::int8_t row) {
  if (row < 0 || row > 5) return;
  fMode[row] = static_cast<std::int8_t>(editor_->func_mode(row)->currentIndex());
}

void editor_window::set_mode(std::int8_t row) {
  if (row < 0 || row > 5) return;
  // A mode the pop-up does not offer leaves it as it is.
  QComboBox* popup = editor_->func_mode(row);
  const int mode = fMode[row];
  if (popup && mode >= 0 && mode < popup->count()) popup->setCurrentIndex(mode);
}

void editor_window::set_modes() {
  for (int i = 0; i < 6; ++i) set_mode(static_cast<std::int8_t>(i));
}

// ---- window events ----

bool editor_window::KeyDown(int code) {
  if (code == 30 || code == 31) {
    if (EditQuant* f = arrow_field(code)) f->setFocus(Qt::OtherFocusReason);
  }
  return false;
}

void editor_window::activate() {
  editor_->need_solve = true;
  editor_->do_solve();
  editor_->set_focus();
  // The refocused field's focus handling redisplays the solved points; with
  // no field to refocus nothing would, and the window would go on showing
  // what it showed before the solve ("invalid" after a restart).
  if (!editor_->focus_field()) set_values();
}

void editor_window::showEvent(QShowEvent* e) {
  cWindow::showEvent(e);
  // A window that was hidden while it was solved shows its values as they are now.
  set_values();
}

bool editor_window::event(QEvent* e) {
  // The editor enables its controls on the same event, so the solve and the
  // refocus come after the base class has passed it on.
  const bool r = cWindow::event(e);
  if (e->type() == QEvent::WindowActivate) activate();
  return r;
}

void editor_window::keyPressEvent(QKeyEvent* e) {
  KeyDown(window_key_code(e));
  cWindow::keyPressEvent(e);
}

void editor_window::mousePressEvent(QMouseEvent* e) {
  // A contextual click (the right button) keeps the focus where it is:
  // nothing typed is committed. Any other press on the background commits.
  if (!is_background(e->position().toPoint()) || e->button() == Qt::RightButton) {
    e->ignore();
    return;
  }
  take_focus();  // the field being edited commits through its focus loss
  e->accept();
}


void editor_window::contextMenuEvent(QContextMenuEvent* e) {
  e->accept();
  const QStringList entries = context_entries(e->pos().x(), e->pos().y());
  const QString chosen = panels::run_menu(this, entries, e->globalPos());
  if (!chosen.isEmpty()) context_action(chosen);
}
