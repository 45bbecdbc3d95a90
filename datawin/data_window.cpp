#include "datawin/data_window.h"

#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>

#include "app/App.h"
#include "app/Prefs.h"
#include "controls/EditQuant.h"
#include "controls/keys.h"
#include "datawin/data_cells.h"
#include "model/data.h"
#include "panels/layer_calls.h"
#include "solver/state_file.h"
#include "typewin/Egtype_window.h"

namespace {
data_win* the_data_window = nullptr;

// ---- layout (content coordinates) ----
// Grid columns a, Eg, bx, by: field left, header left and text, and the top
// of each row's field. The rows are not evenly spaced, and not even aligned
// across columns.
struct column_layout {
  int field_left;
  int header_left;
  const char* header;
  int top[data_cells::rows];
};
constexpr column_layout columns[data_cells::grid_columns] = {
    {73, 86, "a (nm)", {46, 80, 111, 149, 183, 216, 249, 282, 316}},
    {175, 193, "Eg (eV)", {46, 80, 114, 148, 183, 216, 251, 284, 316}},
    {371, 382, "b (eV)", {45, 79, 111, 145, 180, 214, 248, 281, 316}},
    {533, 544, "b (eV)", {45, 77, 113, 148, 179, 213, 247, 281, 315}},
};
// Row label sets label0 (columns a and Eg), label1x (bx), label1y (by):
// the grid column whose names they show, their right edge, each row's top
// and width.
struct label_layout {
  int col;
  int right;
  int top[data_cells::rows];
  int width[data_cells::rows];
};
constexpr label_layout row_labels[3] = {
    {0, 61, {45, 80, 115, 148, 183, 216, 251, 284, 318}, {41, 41, 41, 41, 41, 41, 41, 41, 41}},
    {2, 357, {46, 80, 114, 148, 182, 216, 250, 285, 318}, {41, 49, 41, 49, 49, 49, 51, 49, 49}},
    {3, 527, {46, 79, 114, 149, 183, 217, 250, 284, 319}, {49, 57, 57, 49, 57, 49, 41, 49, 49}},
};
constexpr int header_top = 21, header_width = 69, label_height = 20;
constexpr int field_width = 80, field_height = 22;
constexpr QRect label_c_place(316, 366, 41, 20), value_editc_place(371, 364, 80, 22), Type_place(521, 368, 80, 20);

QLabel* make_label(QWidget* parent, const QString& text, const QRect& place, bool italic) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(place);
  QFont f = l->font();
  f.setItalic(italic);
  l->setFont(f);
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, Qt::black);
  l->setPalette(p);
  // Headers keep the default left alignment; row labels end at a common right edge.
  l->setAlignment(Qt::AlignVCenter | (italic ? Qt::AlignLeft : Qt::AlignRight));
  return l;
}

EditQuant* make_field(QWidget* parent, int index, const QRect& place) {
  auto* e = new EditQuant(parent);
  e->index = index;
  e->setGeometry(place);
  e->setFrame(true);
  return e;
}

QString label_text(int row, int col) { return QString::fromStdString(data_cells::name(row, col)) + ":"; }
}  // namespace

data_win& data_window() { return single_window<data_win>(); }
bool data_window_exists() { return the_data_window != nullptr; }

data_win::data_win() : cWindow("Data", content_size) {
  the_data_window = this;
  QWidget* c = content();
  for (int k = 0; k < data_cells::grid_columns; ++k) {
    const column_layout& cl = columns[k];
    label_col_[k] = make_label(c, cl.header, QRect(cl.header_left, header_top, header_width, label_height), true);
    for (int i = 0; i < data_cells::rows; ++i)
      value_edit_[k][i] = make_field(c, i, QRect(cl.field_left, cl.top[i], field_width, field_height));
  }
  for (int s = 0; s < 3; ++s) {
    const label_layout& ll = row_labels[s];
    for (int i = 0; i < data_cells::rows; ++i) {
      const QRect place(ll.right - ll.width[i], ll.top[i], ll.width[i], label_height);
      row_label_[s][i] = make_label(c, label_text(i, ll.col), place, false);
    }
  }
  label_c_ = make_label(c, label_text(0, data_cells::c_column), label_c_place, false);
  value_editc_ = make_field(c, 0, value_editc_place);
  Type_button_ = new QPushButton("Type", c);
  Type_button_->setGeometry(Type_place);
  // Return and Escape belong to the fields, never to the button.
  Type_button_->setAutoDefault(false);
  Type_button_->setDefault(false);

  // Hooks only now that every control stands, so building stores nothing.
  for (int k = 0; k <= data_cells::c_column; ++k) {
    for (int i = 0; i < (k == data_cells::c_column ? 1 : data_cells::rows); ++i) {
      EditQuant* e = value_edit(i, k);
      e->got_focus = [this, k, e] { value_edit_GotFocus(k, e); };
      e->lost_focus = [this, k, e] { value_edit_LostFocus(k, e); };
      e->text_changed = [this, k, e] { value_edit_TextChange(k, e); };
      e->key_down = [this, k, e](int code) { return value_edit_KeyDown(k, e, code); };
    }
  }
  connect(Type_button_, &QPushButton::clicked, this, [this] { Type_button_Action(); });
  // The window holds the focus itself before it is first shown, so Qt does
  // not put it into the first field on activation (leaving that field would
  // commit and recompute what nobody touched).
  take_focus();
}

data_win::~data_win() {
  if (the_data_window == this) the_data_window = nullptr;
  // Qt deletes the fields after this body: a focus loss they report then
  // must not reach the half-destroyed window.
  for (int k = 0; k <= data_cells::c_column; ++k) {
    for (int i = 0; i < (k == data_cells::c_column ? 1 : data_cells::rows); ++i) {
      EditQuant* e = value_edit(i, k);
      e->got_focus = nullptr;
      e->lost_focus = nullptr;
      e->text_changed = nullptr;
      e->key_down = nullptr;
    }
  }
}

EditQuant* data_win::value_edit(int row, int col) const {
  if (col == data_cells::c_column) return value_editc_;
  if (col < 0 || col >= data_cells::grid_columns || row < 0 || row >= data_cells::rows) return nullptr;
  return value_edit_[col][row];
}

QLabel* data_win::row_label(int row, int col) const {
  if (col == data_cells::c_column) return label_c_;
  if (col < 0 || col >= data_cells::grid_columns || row < 0 || row >= data_cells::rows) return nullptr;
  return row_label_[col == 0 ? 0 : col - 1][row];
}

// ---------------------------------------------------------------- storing and display

void data_win::get_value(int row, int col, const QString& text) {
  data_cells::store(data_store(), row, col, text.toStdString());
}

void data_win::get_value_c(const QString& text) { get_value(0, data_cells::c_column, text); }

void data_win::set_values() {
  const Prefs_window& p = Prefs();
  for (int k = 0; k <= data_cells::c_column; ++k) {
    // The bowing columns have no counts of their own: they use the gap's.
    int dig = p.dig_Eg, foc = p.foc_dig_Eg;
    if (k == 0) {
      dig = p.dig_a;
      foc = p.foc_dig_a;
    } else if (k == data_cells::c_column) {
      dig = p.dig_c;
      foc = p.foc_dig_c;
    }
    const int n = k == data_cells::c_column ? 1 : data_cells::rows;
    for (int i = 0; i < n; ++i) {
      const bool focused = focused_col == k && (k == data_cells::c_column || focused_index == i);
      app().show_value(*data_cells::param(data_store(), i, k), value_edit(i, k), focused, false, dig, foc);
    }
  }
}

// ---------------------------------------------------------------- state file

void data_win::read(const data_block& b) {
  data_store() = b.store;
  read_window(b.window, vis);
}

void data_win::write(data_block& b) const {
  b.store = data_store();
  write_window(b.window);
}

void data_win::make() {
  data_store().make();
  reset_window(0, 0, false);
}

// ---------------------------------------------------------------- handlers

void data_win::recompute() {
  ++recomputations;
  // The substrate first: the film and the sweep measure against it. The
  // sweep's points are solved also while the Export window is hidden.
  layer_calls::substrate_solve();
  layer_calls::film_solve();
  layer_calls::export_solve();
  layer_calls::substrate_draw();
  layer_calls::film_draw();
}

void data_win::focus_cell(int row, int col) {
  if (EditQuant* e = value_edit(row, col)) e->setFocus(Qt::TabFocusReason);
}

void data_win::value_edit_GotFocus(int col, EditQuant* field) {
  focused_index = col == data_cells::c_column ? 0 : field->index;
  focused_col = col;
  set_values();
  field->selectAll();
}

void data_win::value_edit_LostFocus(int col, EditQuant* field) {
  // The user's text only: a text that the window wrote is the parameter
  // rounded to the focused decimals, and storing it would round the parameter.
  if (field->edited()) get_value(col == data_cells::c_column ? 0 : field->index, col, field->text());
  focused_index = -1;
  focused_col = -1;
  set_values();
  recompute();
}

void data_win::value_edit_TextChange(int col, EditQuant* field) {
  // Raised for the user's edits only; of those, only the field being edited
  // stores.
  if (col == data_cells::c_column) {
    if (focused_col == col) get_value_c(field->text());
    return;
  }
  if (field->index != focused_index || col != focused_col) return;
  get_value(focused_index, focused_col, field->text());
}

bool data_win::value_edit_KeyDown(int col, EditQuant* field, int code) {
  if (code == 13) {
    // The live store holds the text already; the focus stays.
    set_values();
    recompute();
    field->selectAll();
    return true;
  }
  if (code != 9 && code != 30 && code != 31) return false;
  if (col == data_cells::c_column) {
    field->selectAll();
    return true;
  }
  const int step = code == 30 ? data_cells::rows - 1 : 1;
  focus_cell((field->index + step) % data_cells::rows, col);
  return true;
}

void data_win::Type_button_Action() { Egtype_window().show_front(); }

bool data_win::Event_KeyDown(int code) {
  const bool grid_column = focused_col >= 0 && focused_col < data_cells::grid_columns;
  if (code == 30 && grid_column) focus_cell(0, focused_col);
  if (code == 31 && grid_column) focus_cell(data_cells::rows - 1, focused_col);
  return true;
}

// ---------------------------------------------------------------- window events

void data_win::showEvent(QShowEvent* e) {
  // The fields show the store from the first showing on, also when the
  // window comes up at start-up without being activated.
  set_values();
  cWindow::showEvent(e);
}

void data_win::keyPressEvent(QKeyEvent* e) {
  Event_KeyDown(window_key_code(e));
  e->accept();
}

void data_win::mousePressEvent(QMouseEvent* e) {
  if (!is_background(e->position().toPoint())) {
    cWindow::mousePressEvent(e);
    return;
  }
  // A contextual press leaves the focus where it is: nothing is committed.
  if (e->button() == Qt::RightButton) return;
  focused_index = -1;
  focused_col = -1;
  take_focus();  // the field being edited commits through its focus loss
  set_values();
}

