#include "typewin/Egtype_window.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include "app/App.h"
#include "app/Prefs.h"
#include "controls/EditQuant.h"
#include "controls/keys.h"
#include "model/Egtype.h"
#include "model/numfmt.h"
#include "panels/layer_calls.h"
#include "solver/state_file.h"

namespace {
Egtype_win* the_Egtype_window = nullptr;

// Row i: its field's top, its label (by label index) with the label's top
// and text, and the component k of x_bound[i] that the row shows and edits.
struct row_spec {
  int field_top;
  int label;
  int label_top;
  const char* text;
  int k;
};
constexpr row_spec rows[8] = {
    {55, 2, 57, "Al(w)Ga(1-w)As: w>", 0},  {94, 4, 94, "Al(w)Ga(1-w)Sb: w>", 0},
    {132, 1, 133, "Al(x)In(1-x)P: x>", 1}, {169, 3, 170, "Al(x)In(1-x)As: x>", 1},
    {206, 5, 211, "Al(x)In(1-x)Sb: x>", 1}, {243, 0, 245, "Ga(x)In(1-x)P: x>", 1},
    {283, 6, 283, "GaP(1-y)As(y): y<", 2}, {322, 7, 322, "GaP(1-y)Sb(y): y<", 2},
};

// The row whose label has index `label`.
const row_spec& row_of_label(int label) {
  for (const row_spec& r : rows)
    if (r.label == label) return r;
  return rows[0];
}

}  // namespace

Egtype_win& Egtype_window() { return single_window<Egtype_win>(); }
bool Egtype_window_exists() { return the_Egtype_window != nullptr; }

Egtype_win::Egtype_win() : cWindow("Type", content_size) {
  the_Egtype_window = this;
  QWidget* c = content();
  for (int j = 0; j < 8; ++j) {
    const row_spec& r = row_of_label(j);
    auto* l = new QLabel(QString::fromUtf8(r.text), c);
    l->setGeometry(13, r.label_top, 140, 20);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setAutoFillBackground(true);
    label_static_[j] = l;
  }
  for (int i = 0; i < 8; ++i) {
    auto* e = new EditQuant(c);
    e->index = i;
    e->setGeometry(159, rows[i].field_top, 100, 22);
    e->setFrame(true);
    value_edit_[i] = e;
  }
  heading_ = new QLabel("Indirect Compositions", c);
  heading_->setGeometry(39, 23, 169, 20);
  QFont f = heading_->font();
  f.setItalic(true);
  heading_->setFont(f);
  for (int i = 0; i + 1 < 8; ++i) setTabOrder(value_edit_[i], value_edit_[i + 1]);

  // Hooks only now that every control stands, so building raises nothing.
  for (EditQuant* e : value_edit_) {
    e->lost_focus = [this, e] { value_edit_LostFocus(e); };
    e->key_down = [this, e](int code) { return value_edit_KeyDown(e, code); };
    e->got_focus = [this, e] { value_edit_GotFocus(e); };
    e->text_changed = [this, e] { value_edit_TextChange(e); };
  }
  // The window holds the focus itself before it is first shown, so Qt does
  // not put it into the first field on activation (leaving that field would
  // commit and solve without the user's asking).
  take_focus();
}

Egtype_win::~Egtype_win() {
  if (the_Egtype_window == this) the_Egtype_window = nullptr;
  // No hook may run into a half-destroyed window while Qt tears the fields down.
  for (EditQuant* e : value_edit_) {
    e->lost_focus = nullptr;
    e->key_down = nullptr;
    e->got_focus = nullptr;
    e->text_changed = nullptr;
  }
}

QLabel* Egtype_win::label_static(int index) const { return (index >= 0 && index < 8) ? label_static_[index] : nullptr; }

EditQuant* Egtype_win::value_edit(int index) const { return (index >= 0 && index < 8) ? value_edit_[index] : nullptr; }

int Egtype_win::row_of(const EditQuant* field) const {
  for (int i = 0; i < 8; ++i)
    if (value_edit_[i] == field) return i;
  return -1;
}

// ---- display and store ----

void Egtype_win::set_values() {
  const Egtype& store = Egtype_store();
  const Prefs_window& p = Prefs();
  // The text written here is the window's, not the user's: it raises no
  // text_changed, so showing a boundary never rounds it.
  for (int i = 0; i < 8; ++i)
    app().show_value(store.x_bound[i].x[rows[i].k], value_edit_[i], i == focused_index, false, p.dig_comp,
                     p.foc_dig_comp);
}

void Egtype_win::get_value(std::int64_t index, const QString& text) {
  if (index < 0 || index > 7) return;
  Egtype_store().x_bound[index].x[rows[index].k] = parse_number(text.toStdString());
}

void Egtype_win::recompute() {
  layer_calls::substrate_solve();
  layer_calls::film_solve();
  layer_calls::substrate_draw();
  layer_calls::film_draw();
}

// ---- field handlers ----

void Egtype_win::value_edit_GotFocus(EditQuant* field) {
  const int i = row_of(field);
  if (i < 0) return;
  focused_index = i;
  set_values();
  field->selectAll();
}

void Egtype_win::value_edit_TextChange(EditQuant* field) {
  if (row_of(field) != focused_index || focused_index < 0) return;
  get_value(focused_index, field->text());
}

void Egtype_win::value_edit_LostFocus(EditQuant* /*field*/) {
  focused_index = -1;
  set_values();
  recompute();
}

bool Egtype_win::value_edit_KeyDown(EditQuant* field, int code) {
  const int i = row_of(field);
  if (i < 0) return false;
  if (code == 9) {
    // Leaving the field commits it (its focus loss), then the next one records.
    value_edit_[(i + 1) % 8]->setFocus(Qt::TabFocusReason);
    return true;
  }
  if (code == 13) {
    set_values();
    recompute();
    field->selectAll();
    return true;
  }
  return false;  // Enter and every character go to the field as usual
}

// ---- window events ----

void Egtype_win::Event_Activate() { set_values(); }

bool Egtype_win::Event_KeyDown(int code) {
  if (code == 30) value_edit_[7]->setFocus(Qt::OtherFocusReason);
  if (code == 31) value_edit_[0]->setFocus(Qt::OtherFocusReason);
  return false;
}

bool Egtype_win::Event_MouseDown(int /*x*/, int /*y*/, bool contextual) {
  if (contextual) return false;
  take_focus();  // a field being edited commits through its focus loss first
  layer_calls::substrate_solve();
  layer_calls::film_solve();
  set_values();
  return false;
}

bool Egtype_win::event(QEvent* e) {
  const bool r = cWindow::event(e);
  if (e->type() == QEvent::WindowActivate) Event_Activate();
  return r;
}

void Egtype_win::showEvent(QShowEvent* e) {
  // Filled from the first showing on, also when the window comes up at
  // start-up without being activated.
  set_values();
  cWindow::showEvent(e);
}

void Egtype_win::keyPressEvent(QKeyEvent* e) {
  // A key that a field passed on bubbles up here too; the window's own keys
  // are for the window alone, so an arrow in a field moves no focus.
  if (row_of(qobject_cast<const EditQuant*>(QApplication::focusWidget())) < 0)
    Event_KeyDown(window_key_code(e));
  cWindow::keyPressEvent(e);
}

void Egtype_win::mousePressEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  if (!is_background(p)) {
    cWindow::mousePressEvent(e);
    return;
  }
  Event_MouseDown(p.x(), p.y(), e->button() == Qt::RightButton);
  e->accept();
}


// ---- state file ----

void Egtype_win::read(const Egtype_block& b) {
  Egtype_store() = b.store;
  read_window(b.window);
}

void Egtype_win::write(Egtype_block& b) const {
  b.store = Egtype_store();
  write_window(b.window);
}

void Egtype_win::make() {
  Egtype_store().make();
  reset_window(0, 0, false);
}
