/*
 * Handles a six-row editor: each row has a value field and a mode pop-up, and a shared selector
 * marks the target rows. Keys and focus changes commit text and raise need_solve and
 * need_set_values; do_solve and do_set_values then act only on a raised flag, the solve first so
 * that the display shows its result. The work itself goes out through delegates or overridden
 * methods. On deactivation the focus is parked on the editor, and it returns to the same control
 * afterwards.
 */
#include "panels/func_select.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <algorithm>

#include "controls/EditQuant.h"
#include "controls/Selector.h"
#include "controls/contextRect.h"

func_select::func_select(QWidget* parent) : QWidget(parent) {
  // Keeps Tab and clicks off the editor itself; the policy does not stop setFocus, which
  // Deactivate uses to park the focus here.
  setFocusPolicy(Qt::NoFocus);
}

func_select::~func_select() {
  // The fields die after this editor's own parts: a focus loss they report
  // while dying must reach nothing.
  for (EditQuant* e : value_edit_) {
    // A row whose field was never made is still null.
    if (!e) continue;
    e->got_focus = nullptr;
    e->lost_focus = nullptr;
    e->key_down = nullptr;
  }
  for (QComboBox* c : func_mode_)
    if (c) disconnect(c, nullptr, this, nullptr);
}

EditQuant* func_select::value_edit(int index) const {
  // An index of -1 is normal here: focused_index holds it while no field has the focus, and
  // focus_field then gives null.
  return (index >= 0 && index < 6) ? value_edit_[index] : nullptr;
}

QComboBox* func_select::func_mode(int index) const {
  return (index >= 0 && index < 6) ? func_mode_[index] : nullptr;
}

// ---- building ----

void func_select::make_selector(int left, int top) {
  selector_ = new Selector(this);
  selector_->move(left, top);
}

// Unlike make_func_mode, this does not store the control: the caller has to put the result into
// value_edit_, or row_of will not find it.
EditQuant* func_select::new_value_edit(int row, int left, int top) {
  auto* e = new EditQuant(this);
  e->index = row;
  e->setGeometry(left, top, 100, 22);
  e->setFrame(true);
  return e;
}

void func_select::make_func_mode(int row, int left, int top, const QStringList& items) {
  auto* c = new QComboBox(this);
  c->addItems(items);
  c->setCurrentIndex(0);
  c->setGeometry(left, top, 108, 20);
  func_mode_[row] = c;
}

contextRect* func_select::new_area(int left, int top, int width, int height, const QString& title) {
  auto* a = new contextRect(this);
  a->setTitle(title);
  a->setGeometry(left, top, width, height);
  // Made last, the frame would lie over the fields and take their clicks.
  a->setAttribute(Qt::WA_TransparentForMouseEvents);
  a->setFocusPolicy(Qt::NoFocus);
  a->lower();
  return a;
}

// Needs all six fields in place, as they are dereferenced unchecked. Pop-ups filled before this
// call change their index without reaching func_mode_Change.
void func_select::connect_controls() {
  for (EditQuant* e : value_edit_) {
    e->got_focus = [this, e] { value_edit_GotFocus(e); };
    e->lost_focus = [this, e] { value_edit_LostFocus(e); };
    e->key_down = [this, e](int code) { return value_edit_KeyDown(e, code); };
  }
  for (QComboBox* c : func_mode_)
    connect(c, &QComboBox::currentIndexChanged, this, [this, c] { func_mode_Change(c); });
}

int func_select::row_of(const EditQuant* field) const {
  for (int i = 0; i < 6; ++i)
    if (value_edit_[i] == field) return i;
  // A control outside the six rows gives -1, on which the handlers return without doing anything.
  return -1;
}

int func_select::row_of(const QComboBox* popup) const {
  for (int i = 0; i < 6; ++i)
    if (func_mode_[i] == popup) return i;
  return -1;
}

// ---- handlers ----

void func_select::value_edit_GotFocus(EditQuant* field) {
  const int i = row_of(field);
  if (i < 0 || !focus_arrived()) return;
  focused_index = static_cast<std::int8_t>(i);
  took_focus(i);
  focus_is_selected = true;
  need_set_values = true;
  do_set_values();
  // Selected last, since a redisplay that replaces the text would drop the selection.
  field->selectAll();
}

bool func_select::focus_arrived() {
  // Enabling or disabling controls can make Qt move the focus; such an arrival must neither change
  // focused_index nor forget resume_.
  if (switching_) return false;
  resume_ = nullptr;  // the user's own focus move: nothing to give back
  return true;
}

// The order within a pair matters where it fills a pop-up: the chosen index, 0 or 1, is what
// editor_window::get_mode stores as the row's mode.
QStringList func_select::mode_items(int row) {
  static const char* const items[6][2] = {{"w:", "x_Al:"},     {"x:", "x_Ga:"},
                                          {"y:", "y_As:"},     {"z:", "y_Sb:"},
                                          {"Eg (eV):", "wvln (nm):"}, {"a (nm):", "f (%):"}};
  if (row < 0 || row > 5) return {};
  return {items[row][0], items[row][1]};
}

void func_select::value_edit_LostFocus(EditQuant* field) {
  const int i = row_of(field);
  if (i < 0) return;
  // The text is taken before the solve so that the solve sees it. need_solve is not raised here,
  // unlike in commit_return, so merely passing through a field does not by itself ask for a solve.
  commit_text(i, field);
  if (selector_->is_func(i)) solve_index = static_cast<std::int8_t>(i);
  leaving(i);
  focused_index = -1;
  do_solve();
  need_set_values = true;
  focus_is_selected = false;
  do_set_values();
}

bool func_select::value_edit_KeyDown(EditQuant* field, int key) {
  const int i = row_of(field);
  if (i < 0) return false;
  const int c = key_code(key);
  if (c >= 45 && c <= 57) {  // - . / 0..9
    need_solve = true;
    // Calls off a pending redisplay, which would overwrite the half-typed number.
    need_set_values = false;
    return false;
  }
  // Letters are reported as handled without any action, including the "e" of an exponent (code
  // 101).
  if ((c >= 65 && c <= 90) || (c >= 97 && c <= 122)) return true;
  if (move_in_column(value_edit_, i, c)) return true;
  switch (c) {
    case 3:
    case 13:
      commit_return(i, field);
      return true;
    case 27:
      // Escape drops the pending solve and redisplays the values without taking the typed text.
      need_solve = false;
      need_set_values = true;
      focus_is_selected = true;
      do_set_values();
      return true;
    default:
      return false;
  }
}

void func_select::func_mode_Change(QComboBox* popup) {
  const int i = row_of(popup);
  if (i < 0) return;
  // The new mode must be stored before the redisplay, which depends on it; nothing is solved. Also
  // reached when editor_window::set_mode changes the index from code; setting an index that is
  // already current emits no signal, so the two do not loop.
  get_mode(static_cast<std::int8_t>(i));
  set_values();
}

bool func_select::move_in_column(EditQuant* const column[6], int row, int code) {
  int to = -1;
  if (code == 9 || code == 31) to = (row + 1) % 6;
  // Adding 5 is a step back by one modulo 6 without a negative operand: row 0 goes to 5, row 3 to
  // (3 + 5) % 6 = 2. Downwards, row 5 wraps to 0.
  if (code == 30) to = (row + 5) % 6;
  if (to < 0) return false;
  column[to]->setFocus(Qt::TabFocusReason);
  return true;
}

void func_select::commit_text(int row, EditQuant* field) {
  // An untouched field is skipped, so its displayed text is not read back as if it had been typed.
  if (field->edited()) take_text(row, field->text());
}

void func_select::commit_return(int row, EditQuant* field) {
  commit_text(row, field);
  if (selector_->is_func(row)) solve_index = static_cast<std::int8_t>(row);
  // Return asks for a solve even when nothing was edited. The field keeps the focus, hence
  // focus_is_selected stays true below.
  need_solve = true;
  do_solve();
  need_set_values = true;
  focus_is_selected = true;
  do_set_values();
}

// ---- activation ----

std::vector<QWidget*> func_select::inputs() const {
  // The controls that get switched on and off together; the frames from new_area are left out, as
  // they take no input.
  std::vector<QWidget*> all{selector_};
  all.insert(all.end(), std::begin(value_edit_), std::end(value_edit_));
  all.insert(all.end(), std::begin(func_mode_), std::end(func_mode_));
  return all;
}

void func_select::set_controls_enabled(bool on) {
  switching_ = true;
  for (QWidget* w : inputs()) w->setEnabled(on);
  switching_ = false;
}

void func_select::Activate() { set_controls_enabled(true); }

void func_select::Deactivate() {
  // Disabling the focused field would make Qt hand the window's focus to the
  // next control; park it on the editor instead, so the activation gives it
  // back to the field (focusInEvent below).
  QWidget* fw = window() ? window()->focusWidget() : nullptr;
  const std::vector<QWidget*> all = inputs();
  // Only a focus on one of these controls is parked; a button elsewhere in the window keeps it.
  if (fw && std::find(all.begin(), all.end(), fw) != all.end()) {
    resume_ = fw;
    setFocus(Qt::ActiveWindowFocusReason);
  }
  set_controls_enabled(false);
}

void func_select::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  if (QWidget* f = resume_) {
    // Cleared before the focus moves on, so a later focus arrival here does not send it back
    // again. A control that is still disabled gets nothing.
    resume_ = nullptr;
    if (f->isEnabled()) f->setFocus(e->reason());
  }
}

bool func_select::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate)
    Activate();
  else if (e->type() == QEvent::WindowDeactivate)
    Deactivate();
  return QWidget::event(e);
}

// ---- methods ----

void func_select::solve() {
  // An unset delegate makes the call do nothing, which is what lets a window detach itself while
  // it is being destroyed.
  if (solve_ptr) solve_ptr();
}

void func_select::get_value(std::int8_t row, const QString& text) {
  if (get_value_ptr) get_value_ptr(row, text);
}

void func_select::get_mode(std::int8_t row) {
  if (get_mode_ptr) get_mode_ptr(row);
}

EditQuant* func_select::focus_field() const { return value_edit(focused_index); }

void func_select::set_focus() {
  if (EditQuant* e = focus_field()) e->setFocus(Qt::OtherFocusReason);
}

void func_select::do_solve() {
  if (need_solve) solve();
  // Lowered after the call, so a request raised while solve() runs is dropped with it.
  need_solve = false;
}

void func_select::do_set_values() {
  if (need_set_values) set_values();
  need_set_values = false;
}
