#include "controls/EditQuant.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QWindow>
#include <limits>
#include <utility>

#include "controls/keys.h"

EditQuant::EditQuant(QWidget* parent) : QLineEdit(parent) {
  // QLineEdit would cut typed, pasted and set text at 32767 characters.
  setMaxLength(std::numeric_limits<int>::max());
  apply_back_color();
  // textEdited: QLineEdit's own editing (keys, cut, paste, delete, undo,
  // drop), never setText.
  connect(this, &QLineEdit::textEdited, this, [this] {
    edited_ = true;
    if (text_changed) text_changed();
  });
}

void EditQuant::show_text(const QString& text) {
  // Setting the same text again would only repaint the field (and drop a
  // selection the window logic may have made); the view still goes to the start.
  if (text != this->text()) setText(text);
  edited_ = false;
  scroll_to_start();
}

void EditQuant::set_back_color(const QColor& c) {
  // A palette change repaints the field: spare it when nothing changes.
  if (c == back_) return;
  back_ = c;
  apply_back_color();
}

void EditQuant::apply_back_color() {
  const QColor c = back_;
  QPalette p = palette();
  p.setColor(QPalette::Base, c);
  p.setColor(QPalette::Text, Qt::black);
  setPalette(p);
}

void EditQuant::scroll_to_start() {
  if (hasSelectedText()) {
    // Keep the selection but put the cursor (and so the view) at its start.
    const int start = selectionStart();
    const int len = selectedText().size();
    setSelection(start + len, -len);
  } else {
    setCursorPosition(0);
  }
}

QStringList EditQuant::menu_entries() {
  return {"Cut", "Copy", "Paste", "Delete", "-", "Select All"};
}

bool EditQuant::construct_contextual_menu(QMenu& menu) {
  // Same effect as a click: the holder's focus handling runs first.
  if (!hasFocus()) setFocus(Qt::MouseFocusReason);
  for (const QString& t : menu_entries()) {
    if (t == "-")
      menu.addSeparator();
    else
      menu.addAction(t);
  }
  return true;
}

bool EditQuant::contextual_menu_action(const QString& entry) {
  QClipboard* cb = QGuiApplication::clipboard();
  // Cut and Delete empty the field through QLineEdit's editing, so that they
  // count as the user's edit as typing does.
  if (entry == "Cut") {
    cb->setText(text());
    selectAll();
    del();
  } else if (entry == "Copy") {
    cb->setText(text());
  } else if (entry == "Paste") {
    paste();
  } else if (entry == "Delete") {
    selectAll();
    del();
  } else if (entry == "Select All") {
    selectAll();
  }
  return true;
}

bool EditQuant::event(QEvent* e) {
  if (e->type() == QEvent::FocusAboutToChange && e->spontaneous()) leaving_window();
  // Seen here before QWidget::event turns Tab into a focus move.
  if (e->type() == QEvent::KeyPress && key_down) {
    auto* k = static_cast<QKeyEvent*>(e);
    key_mods_ = k->modifiers();
    const bool taken = key_down(window_key_code(k));
    key_mods_ = {};
    if (taken) {
      k->accept();
      return true;
    }
  }
  return QLineEdit::event(e);
}

static bool ignored_reason(Qt::FocusReason r) {
  return r == Qt::PopupFocusReason || r == Qt::MenuBarFocusReason;
}

void EditQuant::leaving_window() {
  // Qt announces that another window takes the focus (a popup's own focus
  // handling aside), then activates that window, whose handlers may solve
  // and redisplay this field's window, and only then takes the focus from
  // this field. The window logic must see the field left first, or a
  // redisplay would replace what the user typed before it is taken.
  if (left_ || QApplication::activePopupWidget() || !hasFocus()) return;
  if (QGuiApplication::focusWindow() != window()->windowHandle()) return;
  left_ = true;
  if (lost_focus) lost_focus();
}

void EditQuant::focusInEvent(QFocusEvent* e) {
  QLineEdit::focusInEvent(e);
  reselect_ = false;
  left_ = false;
  if (ignored_reason(e->reason())) return;
  if (got_focus) got_focus();
  if (e->reason() == Qt::MouseFocusReason && !text().isEmpty() && selectedText() == text())
    reselect_ = true;
}

void EditQuant::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  reselect_ = false;
  // Left already when the switch to another window was announced.
  if (std::exchange(left_, false) || ignored_reason(e->reason())) return;
  if (lost_focus) lost_focus();
}

void EditQuant::mousePressEvent(QMouseEvent* e) {
  QLineEdit::mousePressEvent(e);
  if (reselect_) selectAll();
}

void EditQuant::mouseReleaseEvent(QMouseEvent* e) {
  QLineEdit::mouseReleaseEvent(e);
  if (reselect_) {
    selectAll();
    reselect_ = false;
  }
}

void EditQuant::contextMenuEvent(QContextMenuEvent* e) {
  QMenu menu(this);
  construct_contextual_menu(menu);
  if (QAction* a = menu.exec(e->globalPos())) contextual_menu_action(a->text());
  e->accept();
}
