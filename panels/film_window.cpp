#include "panels/film_window.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QShowEvent>
#include <QPushButton>

#include "app/App.h"
#include "app/Prefs.h"
#include "controls/EditQuant.h"
#include "controls/Selector.h"
#include "controls/contextRect.h"
#include "controls/keys.h"
#include "model/numfmt.h"
#include "panels/func_select.h"
#include "panels/panel_common.h"
#include "panels/substrate_window.h"

namespace {
film_window* the_film = nullptr;

QPushButton* make_button(QWidget* parent, const QString& text, const QRect& geometry) {
  auto* b = new QPushButton(text, parent);
  b->setGeometry(geometry);
  // Return and Escape belong to the editor's fields, never to a button.
  b->setAutoDefault(false);
  b->setDefault(false);
  return b;
}

// The film's mismatch to the substrate as it stands now, in percent.
double mismatch(double a) { return 100.0 * (1.0 - a_sub() / a); }
}  // namespace

film_window& film() { return single_window<film_window>(); }
bool film_exists() { return the_film != nullptr; }

film_window::film_window() : cWindow("Film", QSize(388, 275), true) {
  the_film = this;
  QWidget* c = content();

  fs = new func_select_film(c);
  fs->setGeometry(13, 15, 276, 204);
  // Layout values of the embedded editor: the first activation focuses row 0.
  fs->focused_index = 0;
  fs->solve_index = -1;

  info_button = make_button(c, "Info", QRect(297, 35, 80, 20));
  data_button = make_button(c, "Data", QRect(297, 67, 80, 20));
  sub_button = make_button(c, "Substrate", QRect(297, 161, 80, 20));
  export_PushButton = make_button(c, "Export", QRect(298, 193, 80, 20));
  // Tab order of the buttons: Data, Substrate, Info, Export.
  setTabOrder(data_button, sub_button);
  setTabOrder(sub_button, info_button);
  setTabOrder(info_button, export_PushButton);

  value_static[0] = panels::make_label(c, "film", QRect(19, 222, 363, 21));
  value_static[1] = panels::make_label(c, "indirect", QRect(19, 243, 221, 21));
  for (QLabel* l : value_static) l->installEventFilter(this);

  // The window holds the focus itself before it is first shown, so Qt does
  // not put it into the first field on activation.
  take_focus();

  // Opening: factory state first, then the delegates, so nothing that the
  // factory state sets off in the editor reaches the window.
  make();
  fs->solve_ptr = [this] { solve(); };
  fs->get_mode_ptr = [this](std::int8_t row) { get_mode(row); };
  fs->set_mode_ptr = [this](std::int8_t row) { set_mode(row); };
  fs->get_value_ptr = [this](std::int8_t row, const QString& text) { get_value(row, text); };
  fs->set_values_ptr = [this] { set_values(); };
  Selector* s = fs->Selector1();
  s->set_values_ptr = [this] { set_values(); };
  s->get_func_ptr = [this](std::int8_t slot, std::int8_t row) { get_func(slot, row); };
  s->changed_selector_ptr = [this] { changed_selector(); };

  connect(info_button, &QPushButton::clicked, this, [this] { info_button_Action(); });
  connect(data_button, &QPushButton::clicked, this, [this] { data_button_Action(); });
  connect(sub_button, &QPushButton::clicked, this, [this] { sub_button_Action(); });
  connect(export_PushButton, &QPushButton::clicked, this, [this] { export_PushButton_Action(); });
}

film_window::~film_window() {
  if (the_film == this) the_film = nullptr;
  // Qt deletes the controls after this body: a field losing the focus then
  // must not reach the half-destroyed window through a delegate.
  fs->solve_ptr = nullptr;
  fs->get_value_ptr = nullptr;
  fs->get_mode_ptr = nullptr;
  fs->set_mode_ptr = nullptr;
  fs->set_values_ptr = nullptr;
  Selector* s = fs->Selector1();
  s->set_values_ptr = nullptr;
  s->get_func_ptr = nullptr;
  s->changed_selector_ptr = nullptr;
}

void film_window::make() {
  pars.set(0, 1, 1, 0);  // GaAs
  parsLast.copy(pars);
  pars.f = mismatch(pars.a);
  for (int j = 0; j < 4; ++j) fList[j] = static_cast<std::int8_t>(j);
  for (auto& m : fMode) m = 0;
  pars.set_fVals(fVal, fMode);
  set_funcs();
  set_values();
  set_modes();
  vis = true;
  reset_window(40, 40, true);
}

void film_window::solve() {
  if (app().quitting) return;
  std::int8_t s = fs->solve_index;
  const bool ok = pars.solve(fList, fVal, fMode, s, restricted_solution);
  if (ok)
    parsLast.copy(pars);
  else
    pars.copy(parsLast);  // quietly back to the last good set
  fs->solve_index = s;
  // After the restore, so a restored set gets its mismatch to the substrate as it is now.
  pars.f = mismatch(pars.a);
  pars.set_fVals(fVal, fMode);
}

void film_window::set_values() {
  pars.set_fVals(fVal, fMode);
  const Prefs_window& p = Prefs();
  for (int i = 0; i < 6; ++i) {
    EditQuant* field = fs->value_edit(i);
    const int colour = panels::row_colour(i, fList, fs->solve_index, restricted_solution);
    const bool focused = i == fs->focused_index;
    int dig = p.dig_comp, foc = p.foc_dig_comp;
    bool shown = true;
    if (i >= 4) {
      // Row 4: gap or wavelength; row 5: lattice constant or mismatch. A mode
      // the row does not have leaves the field as it is.
      shown = fMode[i] == 0 || fMode[i] == 1;
      const bool second = fMode[i] == 1;
      if (i == 4) {
        dig = second ? p.dig_wvln : p.dig_Eg;
        foc = second ? p.foc_dig_wvln : p.foc_dig_Eg;
      } else {
        dig = second ? p.dig_f : p.dig_a;
        foc = second ? p.foc_dig_f : p.foc_dig_a;
      }
    }
    if (shown) app().show_value(fVal[i], field, focused, colour, dig, foc);
    if (focused && fs->focus_is_selected) field->selectAll();
  }
  panels::show_labels(pars, value_static);
}

void film_window::draw() {
  if (app().quitting) return;
  fs->draw();
}

void film_window::get_value(std::int8_t row, const QString& text) {
  if (row < 0 || row > 5) return;
  fVal[row] = parse_number(text.toStdString());
}

void film_window::get_func(std::int8_t slot, std::int8_t row) {
  if (slot < 0 || slot > 3) return;
  fList[slot] = row;
}

void film_window::set_funcs() {
  if (app().quitting) return;
  fs->Selector1()->set_funcs(fList);
}

void film_window::get_mode(std::int8_t row) {
  if (row < 0 || row > 5) return;
  fMode[row] = static_cast<std::int8_t>(fs->func_mode(row)->currentIndex());
}

void film_window::set_mode(std::int8_t row) {
  if (row < 0 || row > 5) return;
  panels::choose(fs->func_mode(row), fMode[row]);
}

void film_window::set_modes() {
  for (int i = 0; i < 6; ++i) set_mode(static_cast<std::int8_t>(i));
}

void film_window::changed_selector() { restricted_solution = false; }

void film_window::write(panel_block& b) const {
  b.wxyz = pars.wxyz;
  for (int j = 0; j < 4; ++j) b.fList[j] = fList[j];
  for (int k = 0; k < 6; ++k) b.fMode[k] = fMode[k];
  b.solve_index = fs->solve_index;
  b.focused_index = fs->focused_index;
  write_window(b.window);
}

void film_window::read(const panel_block& b) {
  const comp& c = b.wxyz;
  pars.set(c.x[0], c.x[1], c.x[2], c.x[3]);  // Eg and a from the model, as a read gives them
  parsLast.copy(pars);
  pars.f = mismatch(pars.a);  // the substrate's block was read before this one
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

// ---- buttons ----

void film_window::info_button_Action() { app().open_page("Quennet/info/index.htm"); }

// The Data and Export windows are not part of this program yet: their
// buttons show nothing.
void film_window::data_button_Action() {}
void film_window::export_PushButton_Action() {}

void film_window::sub_button_Action() { substrate().show_front(); }

// ---- window events ----

bool film_window::KeyDown(int code) {
  if (code == 30) {
    fs->value_edit(0)->setFocus(Qt::OtherFocusReason);
  } else if (code == 31) {
    fs->value_edit(5)->setFocus(Qt::OtherFocusReason);
  }
  return false;
}

void film_window::activate() {
  fs->need_solve = true;
  fs->do_solve();
  fs->set_focus();
  // The refocused field's focus handling redisplays the solved layer; with no
  // row to refocus nothing would, and the window would go on showing what it
  // showed before the solve ("invalid" after a restart).
  if (!fs->value_edit(fs->focused_index)) set_values();
}

void film_window::showEvent(QShowEvent* e) {
  cWindow::showEvent(e);
  // A window that was hidden while its layer was solved shows the layer as it is now.
  set_values();
}

bool film_window::event(QEvent* e) {
  // The editor enables its controls on the same event, so the solve and the
  // refocus come after the base class has passed it on.
  const bool r = cWindow::event(e);
  if (e->type() == QEvent::WindowActivate) activate();
  return r;
}

void film_window::keyPressEvent(QKeyEvent* e) {
  KeyDown(window_key_code(e));
  cWindow::keyPressEvent(e);
}

void film_window::mousePressEvent(QMouseEvent* e) {
  if (!is_background(e->position().toPoint()) || e->button() != Qt::LeftButton) {
    // A contextual click keeps the focus where it is: nothing typed is committed.
    e->ignore();
    return;
  }
  take_focus();  // the field being edited commits through its focus loss
  e->accept();
}

bool film_window::focusNextPrevChild(bool next) {
  // Tab reaching the window itself does nothing; the fields move on their own.
  if (focusWidget() == nullptr || focusWidget() == this) return true;
  return cWindow::focusNextPrevChild(next);
}

QStringList film_window::context_entries(qint64 x, qint64 y) const {
  if (!fs->qs()->Is_in(x, y)) return {};
  QStringList entries{"Copy", "Copy As Text"};
  if (app().pars_c) entries << "Paste";
  return entries;
}

QString film_window::values_as_text() const { return panels::join_fields(fs); }

bool film_window::context_action(const QString& entry) {
  if (entry == "Copy") {
    if (!app().pars_c) app().pars_c = std::make_unique<par_set>();
    app().pars_c->copy(pars);  // the mismatch does not travel
    return true;
  }
  if (entry == "Copy As Text") {
    QApplication::clipboard()->setText(values_as_text());
    return true;
  }
  if (entry == "Paste") {
    if (!app().pars_c) return true;  // never offered then
    pars.copy(*app().pars_c, a_sub());
    pars.set_fVals(fVal, fMode);
    solve();
    set_values();
    return true;
  }
  return false;
}

QStringList film_window::label_entries() const { return {"Copy"}; }

bool film_window::label_action(int index, const QString& entry) {
  if (entry == "Copy" && index >= 0 && index < 2) QApplication::clipboard()->setText(value_static[index]->text());
  return false;
}

void film_window::contextMenuEvent(QContextMenuEvent* e) {
  e->accept();
  const QStringList entries = context_entries(e->pos().x(), e->pos().y());
  const QString chosen = panels::run_menu(this, entries, e->globalPos());
  if (!chosen.isEmpty()) context_action(chosen);
}

bool film_window::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::ContextMenu) {
    for (int i = 0; i < 2; ++i) {
      if (o != value_static[i]) continue;
      auto* ce = static_cast<QContextMenuEvent*>(e);
      const QString chosen = panels::run_menu(this, label_entries(), ce->globalPos());
      if (!chosen.isEmpty()) label_action(i, chosen);
      return true;  // the label's menu, not the window's
    }
  }
  return cWindow::eventFilter(o, e);
}
