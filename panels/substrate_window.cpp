#include "panels/substrate_window.h"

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
#include "model/numfmt.h"
#include "panels/film_window.h"
#include "panels/func_select.h"
#include "panels/panel_common.h"

namespace {
substrate_window* the_substrate = nullptr;
}  // namespace

substrate_window& substrate() { return single_window<substrate_window>(); }
bool substrate_exists() { return the_substrate != nullptr; }

substrate_window::substrate_window()
    : cWindow("Substrate", QSize(300, 272), false), pars(substrate_pars()) {
  the_substrate = this;
  QWidget* c = content();

  fs = new func_select_sub(c);
  fs->setGeometry(10, 14, 282, 210);
  // Layout values of the embedded editor: the first activation focuses row 0.
  fs->focused_index = 0;
  fs->solve_index = -1;

  value_static[0] = panels::make_label(c, "InP", QRect(20, 225, 220, 18));
  value_static[1] = panels::make_label(c, "validity", QRect(20, 242, 100, 20));

  // The window holds the focus itself before it is first shown, so Qt does
  // not put it into the first field on activation.
  take_focus();

  // Opening: factory state first, then the delegates, so nothing that the
  // factory state sets off in the editor reaches the window.
  make();
  fs->solve_ptr = [this] { solve(); };
  fs->get_mode_ptr = [this](std::int8_t row) { get_mode(row); };
  fs->get_value_ptr = [this](std::int8_t row, const QString& text) { get_value(row, text); };
  Selector* s = fs->Selector1();
  s->set_values_ptr = [this] { set_values(); };
  s->get_func_ptr = [this](std::int8_t slot, std::int8_t row) { get_func(slot, row); };
  s->changed_selector_ptr = [this] { changed_selector(); };
}

substrate_window::~substrate_window() {
  if (the_substrate == this) the_substrate = nullptr;
  // Qt deletes the controls after this body: a field losing the focus then
  // must not reach the half-destroyed window through a delegate.
  fs->solve_ptr = nullptr;
  fs->get_value_ptr = nullptr;
  fs->get_mode_ptr = nullptr;
  Selector* s = fs->Selector1();
  s->set_values_ptr = nullptr;
  s->get_func_ptr = nullptr;
  s->changed_selector_ptr = nullptr;
}

void substrate_window::make() {
  pars.set(0, 1, 1, 0);  // GaAs
  parsLast.copy(pars);
  for (int j = 0; j < 4; ++j) fList[j] = static_cast<std::int8_t>(j);
  for (auto& m : fMode) m = 0;
  pars.set_fVals(fVal, fMode);
  set_funcs();
  set_values();
  set_modes();
  vis = true;
  reset_window(20, 20, true);
}

void substrate_window::solve() {
  if (app().quitting) return;
  std::int8_t index = fs->solve_index;
  const bool ok = pars.solve(fList, fVal, fMode, index, restricted_solution);
  if (ok)
    parsLast.copy(pars);
  else
    pars.copy(parsLast);  // quietly back to the last good set
  fs->solve_index = index;
  // The film measures its mismatch against this set, so it follows now when
  // it is on screen; a hidden film catches up at its next activation.
  if (film_exists() && film().isVisible()) {
    film().solve();
    film().set_values();
  }
  pars.set_fVals(fVal, fMode);
}

void substrate_window::set_values() {
  if (app().quitting) return;
  pars.set_fVals(fVal, fMode);
  const Prefs_window& p = Prefs();
  for (int i = 0; i < 6; ++i) {
    EditQuant* field = fs->value_edit(i);
    const bool focused = i == fs->focused_index;
    const int colour = panels::row_colour(i, fList, fs->solve_index, restricted_solution);
    int dig = p.dig_comp, foc = p.foc_dig_comp;
    bool shown = true;
    if (i == 4) {
      if (fMode[4] == 0) {
        dig = p.dig_Eg;
        foc = p.foc_dig_Eg;
      } else if (fMode[4] == 1) {
        dig = p.dig_wvln;
        foc = p.foc_dig_wvln;
      } else {
        shown = false;  // a mode this row does not have: leave the field
      }
    } else if (i == 5) {
      dig = p.dig_a;  // the substrate's row 5 is always the lattice constant
      foc = p.foc_dig_a;
    }
    if (shown) app().show_value(fVal[i], field, focused, colour, dig, foc);
    if (focused && fs->focus_is_selected) field->selectAll();
  }
  panels::show_labels(pars, value_static);
}

void substrate_window::draw() { fs->draw(); }

void substrate_window::get_value(std::int8_t row, const QString& text) {
  if (row < 0 || row > 5) return;
  fVal[row] = parse_number(text.toStdString());
}

void substrate_window::get_func(std::int8_t slot, std::int8_t row) {
  if (slot < 0 || slot > 3) return;
  fList[slot] = row;
}

void substrate_window::set_funcs() {
  if (app().quitting) return;
  fs->Selector1()->set_funcs(fList);
}

void substrate_window::get_mode(std::int8_t row) {
  if (row < 0 || row > 5) return;
  fMode[row] = static_cast<std::int8_t>(fs->func_mode(row)->currentIndex());
}

void substrate_window::set_mode(std::int8_t row) {
  if (row < 0 || row > 5) return;
  panels::choose(fs->func_mode(row), fMode[row]);
}

void substrate_window::set_modes() {
  for (int i = 0; i < 6; ++i) set_mode(static_cast<std::int8_t>(i));
}

void substrate_window::changed_selector() { restricted_solution = false; }

void substrate_window::read(const panel_block& b) {
  const comp& c = b.wxyz;
  pars.set(c.x[0], c.x[1], c.x[2], c.x[3]);  // Eg and a from the model, as a read gives them
  parsLast.copy(pars);
  for (int j = 0; j < 4; ++j) fList[j] = b.fList[j];
  for (int k = 0; k < 6; ++k) fMode[k] = b.fMode[k];
  fs->solve_index = b.solve_index;
  fs->focused_index = b.focused_index;
  read_window(b.window, vis);
  set_funcs();
  set_values();
  pars.set_fVals(fVal, fMode);
  set_modes();
}

void substrate_window::write(panel_block& b) const {
  b.wxyz = pars.wxyz;
  for (int j = 0; j < 4; ++j) b.fList[j] = fList[j];
  for (int k = 0; k < 6; ++k) b.fMode[k] = fMode[k];
  b.solve_index = fs->solve_index;
  b.focused_index = fs->focused_index;
  write_window(b.window);
}

// ---- window events ----

bool substrate_window::KeyDown(int code) {
  // The substrate maps the arrows the other way round from the film.
  if (code == 30) {
    fs->value_edit(5)->setFocus(Qt::OtherFocusReason);
  } else if (code == 31) {
    fs->value_edit(0)->setFocus(Qt::OtherFocusReason);
  }
  return false;
}

void substrate_window::activate() {
  fs->need_solve = true;
  fs->do_solve();
  fs->set_focus();
  // The refocused field's focus handling redisplays the solved layer; with no
  // row to refocus nothing would, and the window would go on showing what it
  // showed before the solve ("invalid" after a restart).
  if (!fs->value_edit(fs->focused_index)) set_values();
}

void substrate_window::showEvent(QShowEvent* e) {
  cWindow::showEvent(e);
  // A window that was hidden while its layer was solved shows the layer as it is now.
  set_values();
}

bool substrate_window::event(QEvent* e) {
  // The editor enables its controls on the same event, so the solve and the
  // refocus come after the base class has passed it on.
  const bool r = cWindow::event(e);
  if (e->type() == QEvent::WindowActivate) activate();
  return r;
}

void substrate_window::keyPressEvent(QKeyEvent* e) {
  KeyDown(window_key_code(e));
  cWindow::keyPressEvent(e);
}

void substrate_window::mousePressEvent(QMouseEvent* e) {
  if (!is_background(e->position().toPoint()) || e->button() != Qt::LeftButton) {
    // A contextual click keeps the focus where it is: nothing typed is committed.
    e->ignore();
    return;
  }
  take_focus();  // the field being edited commits through its focus loss
  e->accept();
}

bool substrate_window::focusNextPrevChild(bool next) {
  // Tab reaching the window itself does nothing; the fields move on their own.
  if (focusWidget() == nullptr || focusWidget() == this) return true;
  return cWindow::focusNextPrevChild(next);
}

QStringList substrate_window::context_entries(qint64 x, qint64 y) const {
  if (!fs->qs()->Is_in(x, y)) return {};
  QStringList entries{"Copy", "Copy As Text"};
  if (app().pars_c) entries << "Paste";
  return entries;
}

QString substrate_window::values_as_text() const { return panels::join_fields(fs); }

bool substrate_window::context_action(const QString& entry) {
  if (entry == "Copy") {
    if (!app().pars_c) app().pars_c = std::make_unique<par_set>();
    app().pars_c->copy(pars);
    return true;
  }
  if (entry == "Copy As Text") {
    QApplication::clipboard()->setText(values_as_text());
    return true;
  }
  if (entry == "Paste") {
    if (!app().pars_c) return true;  // never offered then
    pars.copy(*app().pars_c);
    pars.set_fVals(fVal, fMode);
    solve();
    set_values();
    return true;
  }
  return false;
}

void substrate_window::contextMenuEvent(QContextMenuEvent* e) {
  e->accept();
  const QStringList entries = context_entries(e->pos().x(), e->pos().y());
  const QString chosen = panels::run_menu(this, entries, e->globalPos());
  if (!chosen.isEmpty()) context_action(chosen);
}
