#include "panels/panel_window.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QShowEvent>

#include "app/App.h"
#include "app/Prefs.h"
#include "controls/EditQuant.h"
#include "controls/Selector.h"
#include "controls/contextRect.h"
#include "controls/keys.h"
#include "model/data.h"
#include "model/numfmt.h"
#include "panels/func_select.h"
#include "panels/panel_common.h"

namespace {

// Background colour code of a row: 0 computed, 1 target, 2 the target the
// solver had to give up.
int row_colour(int row, const std::int8_t fList[4], int solve_index, bool restricted_solution) {
  if (!is_func(row, fList)) return 0;
  return (row == solve_index && restricted_solution) ? 2 : 1;
}

// Normal and focused decimals of a row in its mode. Rows 0..3 are
// compositions; row 4 is the gap (0) or wavelength (1); row 5 the lattice
// constant, or with a mismatch row the lattice constant (0) or mismatch (1).
// False: a mode the row does not have, whose field is left as it is.
bool row_digits(int row, int mode, bool mismatch_row, int& dig, int& foc) {
  const Prefs_window& p = Prefs();
  dig = p.dig_comp;
  foc = p.foc_dig_comp;
  if (row < 4) return true;
  if (row == 5 && !mismatch_row) {
    dig = p.dig_a;
    foc = p.foc_dig_a;
    return true;
  }
  if (mode != 0 && mode != 1) return false;
  const bool second = mode == 1;
  if (row == 4) {
    dig = second ? p.dig_wvln : p.dig_Eg;
    foc = second ? p.foc_dig_wvln : p.foc_dig_Eg;
  } else {
    dig = second ? p.dig_f : p.dig_a;
    foc = second ? p.foc_dig_f : p.foc_dig_a;
  }
  return true;
}

// Formula and gap type of a solved set, or "invalid" and nothing.
void show_labels(const par_set& pars, QLabel* const value_static[2]) {
  if (pars.is_valid) {
    value_static[0]->setText(QString::fromStdString(data_store().get_Formula(pars.wxyz, Prefs().dig_comp)));
    value_static[1]->setText(pars.is_indirect ? "indirect" : "");
  } else {
    value_static[0]->setText("invalid");
    value_static[1]->setText("");
  }
}

}  // namespace

panel_window::panel_window(const QString& title, QSize content_size, bool shows_menu_bar, QPoint factory_place,
                           int up_row, int down_row)
    : cWindow(title, content_size, shows_menu_bar),
      factory_place_(factory_place),
      up_row_(up_row),
      down_row_(down_row) {}

panel_window::~panel_window() {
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

void panel_window::place_editor(func_select* editor, const QRect& geometry) {
  editor_ = editor;
  editor_->setGeometry(geometry);
  editor_->focused_index = 0;
  editor_->solve_index = -1;
}

void panel_window::open() {
  // The window holds the focus itself before it is first shown, so Qt does
  // not put it into the first field on activation.
  take_focus();
  make();
  editor_->solve_ptr = [this] { solve(); };
  editor_->get_mode_ptr = [this](std::int8_t row) { get_mode(row); };
  editor_->get_value_ptr = [this](std::int8_t row, const QString& text) { get_value(row, text); };
  Selector* s = editor_->Selector1();
  s->set_values_ptr = [this] { set_values(); };
  s->get_func_ptr = [this](std::int8_t slot, std::int8_t row) { get_func(slot, row); };
  s->changed_selector_ptr = [this] { changed_selector(); };
}

void panel_window::make() {
  layer().set(0, 1, 1, 0);  // GaAs
  keep_good();
  layer_changed();
  for (int j = 0; j < 4; ++j) fList[j] = static_cast<std::int8_t>(j);
  for (auto& m : fMode) m = 0;
  layer().set_fVals(fVal, fMode);
  set_funcs();
  set_values();
  set_modes();
  vis = true;
  reset_window(factory_place_.x(), factory_place_.y(), true);
}

void panel_window::solve() {
  if (app().quitting) return;
  std::int8_t index = editor_->solve_index;
  const bool ok = layer().solve(fList, fVal, fMode, index, restricted_solution);
  if (ok)
    keep_good();
  else
    restore_good();  // quietly back to the last good set
  editor_->solve_index = index;
  // After the restore, so a restored set is brought up to date too.
  layer_changed();
  solved();
  layer().set_fVals(fVal, fMode);
}

void panel_window::show_layer() {
  layer().set_fVals(fVal, fMode);
  for (int i = 0; i < 6; ++i) {
    EditQuant* field = editor_->value_edit(i);
    const bool focused = i == editor_->focused_index;
    const int colour = row_colour(i, fList, editor_->solve_index, restricted_solution);
    int dig = 0, foc = 0;
    if (row_digits(i, fMode[i], row5_has_mismatch(), dig, foc))
      app().show_value(fVal[i], field, focused, colour, dig, foc);
    if (focused && editor_->focus_is_selected) field->selectAll();
  }
  show_labels(layer(), value_static);
}

void panel_window::get_value(std::int8_t row, const QString& text) {
  if (row < 0 || row > 5) return;
  fVal[row] = parse_number(text.toStdString());
}

void panel_window::get_func(std::int8_t slot, std::int8_t row) {
  if (slot < 0 || slot > 3) return;
  fList[slot] = row;
}

void panel_window::set_funcs() {
  if (app().quitting) return;
  editor_->Selector1()->set_funcs(fList);
}

void panel_window::get_mode(std::int8_t row) {
  if (row < 0 || row > 5) return;
  fMode[row] = static_cast<std::int8_t>(editor_->func_mode(row)->currentIndex());
}

void panel_window::set_mode(std::int8_t row) {
  if (row < 0 || row > 5) return;
  // A mode the pop-up does not offer leaves it as it is.
  QComboBox* popup = editor_->func_mode(row);
  const int mode = fMode[row];
  if (popup && mode >= 0 && mode < popup->count()) popup->setCurrentIndex(mode);
}

void panel_window::set_modes() {
  for (int i = 0; i < 6; ++i) set_mode(static_cast<std::int8_t>(i));
}

void panel_window::changed_selector() { restricted_solution = false; }

void panel_window::read(const panel_block& b) {
  const comp& c = b.wxyz;
  layer().set(c.x[0], c.x[1], c.x[2], c.x[3]);  // Eg and a from the model, as a read gives them
  keep_good();
  layer_changed();  // the substrate's block was read before the film's
  for (int j = 0; j < 4; ++j) fList[j] = b.fList[j];
  for (int k = 0; k < 6; ++k) fMode[k] = b.fMode[k];
  editor_->solve_index = b.solve_index;
  editor_->focused_index = b.focused_index;
  read_window(b.window, vis);
  set_funcs();
  set_values();
  layer().set_fVals(fVal, fMode);
  set_modes();
}

void panel_window::write(panel_block& b) const {
  b.wxyz = layer().wxyz;
  for (int j = 0; j < 4; ++j) b.fList[j] = fList[j];
  for (int k = 0; k < 6; ++k) b.fMode[k] = fMode[k];
  b.solve_index = editor_->solve_index;
  b.focused_index = editor_->focused_index;
  write_window(b.window);
}

// ---- window events ----

bool panel_window::KeyDown(int code) {
  if (code == 30) {
    editor_->value_edit(up_row_)->setFocus(Qt::OtherFocusReason);
  } else if (code == 31) {
    editor_->value_edit(down_row_)->setFocus(Qt::OtherFocusReason);
  }
  return false;
}

void panel_window::activate() {
  editor_->need_solve = true;
  editor_->do_solve();
  editor_->set_focus();
  // The refocused field's focus handling redisplays the solved layer; with no
  // row to refocus nothing would, and the window would go on showing what it
  // showed before the solve ("invalid" after a restart).
  if (!editor_->value_edit(editor_->focused_index)) set_values();
}

void panel_window::showEvent(QShowEvent* e) {
  cWindow::showEvent(e);
  // A window that was hidden while its layer was solved shows the layer as it is now.
  set_values();
}

bool panel_window::event(QEvent* e) {
  // The editor enables its controls on the same event, so the solve and the
  // refocus come after the base class has passed it on.
  const bool r = cWindow::event(e);
  if (e->type() == QEvent::WindowActivate) activate();
  return r;
}

void panel_window::keyPressEvent(QKeyEvent* e) {
  KeyDown(window_key_code(e));
  cWindow::keyPressEvent(e);
}

void panel_window::mousePressEvent(QMouseEvent* e) {
  // A contextual click (the right button) keeps the focus where it is:
  // nothing typed is committed. Any other press on the background commits.
  if (!is_background(e->position().toPoint()) || e->button() == Qt::RightButton) {
    e->ignore();
    return;
  }
  take_focus();  // the field being edited commits through its focus loss
  e->accept();
}

bool panel_window::focusNextPrevChild(bool next) {
  // Tab reaching the window itself does nothing; the fields move on their own.
  if (focusWidget() == nullptr || focusWidget() == this) return true;
  return cWindow::focusNextPrevChild(next);
}

QStringList panel_window::context_entries(qint64 x, qint64 y) const {
  if (!editor_->qs()->Is_in(x, y)) return {};
  QStringList entries{"Copy", "Copy As Text"};
  if (app().pars_c) entries << "Paste";
  return entries;
}

QString panel_window::values_as_text() const {
  QStringList lines;
  for (int i = 0; i < 6; ++i) lines << editor_->value_edit(i)->text();
  return lines.join(QChar(13));
}

bool panel_window::context_action(const QString& entry) {
  if (entry == "Copy") {
    if (!app().pars_c) app().pars_c = std::make_unique<par_set>();
    app().pars_c->copy(layer());  // as a plain set: a film's mismatch does not travel
    return true;
  }
  if (entry == "Copy As Text") {
    QApplication::clipboard()->setText(values_as_text());
    return true;
  }
  if (entry == "Paste") {
    if (!app().pars_c) return true;  // never offered then
    paste(*app().pars_c);
    layer().set_fVals(fVal, fMode);
    solve();
    set_values();
    return true;
  }
  return false;
}

void panel_window::contextMenuEvent(QContextMenuEvent* e) {
  e->accept();
  const QStringList entries = context_entries(e->pos().x(), e->pos().y());
  const QString chosen = panels::run_menu(this, entries, e->globalPos());
  if (!chosen.isEmpty()) context_action(chosen);
}
