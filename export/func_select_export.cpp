/*
 * Lays out the editor's two columns and handles the initial one. Each initial field has three
 * hooks that lead to a handler here; the handler finds the field's row, updates the focus record
 * and solve index, and passes text and solves out through the delegates. The final column's events
 * go through the base class, which comes back here through overrides such as leaving(). Solving
 * shows nothing by itself, so the handlers call set_values() afterwards.
 */
#include "export/func_select_export.h"

#include <QComboBox>
#include <QFont>

#include "controls/EditQuant.h"
#include "controls/Selector.h"
#include "controls/contextRect.h"

func_select_export::func_select_export(QWidget* parent) : func_select(parent) {
  resize(380, 215);  // as designed; the window gives it one pixel more
  make_selector(344, 23);
  static const int mode_top[6] = {28, 60, 91, 121, 151, 181};
  for (int i = 5; i >= 0; --i) make_func_mode(i, 10, mode_top[i], mode_items(i));
  static const int edit_top[6] = {27, 58, 89, 119, 149, 179};
  make_qs(230, 4, 108, 206);
  for (int i = 0; i < 6; ++i) make_value_edit(i, 233, edit_top[i]);
  // The initial area ends at 122 + 108 = 230, exactly where the final one begins, so moving or
  // widening one means shifting the other.
  qsi_ = new_area(122, 4, 108, 206, "Initial");
  // Row 0 last, as the layout creates them.
  for (int i : {1, 2, 3, 4, 5, 0}) value_editi_[i] = new_value_edit(i, 127, edit_top[i]);
  qs()->setTitle("Final");
  for (contextRect* a : {qsi_, qs()}) {
    QFont f = a->font();
    f.setItalic(true);
    a->setFont(f);
  }
  connect_controls();
  for (EditQuant* e : value_editi_) {
    e->got_focus = [this, e] { value_editi_GotFocus(e); };
    e->lost_focus = [this, e] { value_editi_LostFocus(e); };
    e->key_down = [this, e](int code) { return value_editi_KeyDown(e, code); };
  }
}

func_select_export::~func_select_export() {
  // As the base does for the final column: a focus loss reported while the
  // fields die reaches nothing.
  for (EditQuant* e : value_editi_) {
    e->got_focus = nullptr;
    e->lost_focus = nullptr;
    e->key_down = nullptr;
  }
}

EditQuant* func_select_export::value_editi(int row) const {
  return (row >= 0 && row < 6) ? value_editi_[row] : nullptr;
}

int func_select_export::row_of_initial(const EditQuant* field) const {
  for (int i = 0; i < 6; ++i)
    if (value_editi_[i] == field) return i;
  return -1;
}

std::vector<QWidget*> func_select_export::inputs() const {
  std::vector<QWidget*> all{Selector1()};
  for (EditQuant* e : value_editi_) all.push_back(e);
  for (int i = 0; i < 6; ++i) all.push_back(value_editf(i));
  for (int i = 0; i < 6; ++i) all.push_back(func_mode(i));
  return all;
}

// ---- the initial column ----

void func_select_export::value_editi_GotFocus(EditQuant* field) {
  const int r = row_of_initial(field);
  if (r < 0 || !focus_arrived()) return;
  focused_index = static_cast<std::int8_t>(r);
  focused_column = 1;
  // A row that is no target leaves the previous solve index standing.
  if (Selector1()->is_func(r)) solve_index = static_cast<std::int8_t>(r);
  set_values();
  field->selectAll();
}

// The text goes in before the solve so that the solve starts from the new value. Nothing is
// redisplayed here; both callers do that themselves.
void func_select_export::commit_initial(int r, EditQuant* field) {
  // Only the user's text: what the window wrote is the point's value rounded.
  if (field->edited()) get_value(r, 1, field->text());
  if (Selector1()->is_func(r)) solve_index = static_cast<std::int8_t>(r);
  solvei();
}

void func_select_export::value_editi_LostFocus(EditQuant* field) {
  const int r = row_of_initial(field);
  if (r < 0) return;
  commit_initial(r, field);
  // Cleared after the commit but before set_values(), so the redisplay no longer finds this field
  // recorded as the focused one.
  focused_index = -1;
  focused_column = -1;
  set_values();
}

bool func_select_export::value_editi_KeyDown(EditQuant* field, int key) {
  const int r = row_of_initial(field);
  if (r < 0) return false;
  if (move_in_column(value_editi_, r, key)) return true;
  switch (key) {
    case 3:
    case 13:
      // The focus record stays set, unlike in the lost-focus handler, because the field keeps the
      // focus.
      commit_initial(r, field);
      set_values();
      field->selectAll();
      return true;
    case 27:
      // Without a commit, the typed text goes nowhere and the solve index is unchanged.
      set_values();
      field->selectAll();
      return true;
    default:
      return false;  // every character reaches the field
  }
}

// ---- the final column's extra step ----

void func_select_export::leaving(int /*row*/) {
  solvef();  // always; a pending solve of both points follows
  // With the column at -1, focus_field() gives null whatever row is still recorded.
  focused_column = -1;
}

// ---- methods ----

void func_select_export::set_values() { Selector1()->set_values(); }

void func_select_export::draw() {
  Selector1()->draw();
  set_values();
}

void func_select_export::solvei() {
  if (solvei_ptr) solvei_ptr();
}

void func_select_export::solvef() {
  if (solvef_ptr) solvef_ptr();
}

void func_select_export::get_value(std::int64_t row, std::int64_t column, const QString& text) {
  if (get_value_ptr) get_value_ptr(row, column, text);
}

EditQuant* func_select_export::focus_field() const {
  if (focused_column == 1) return value_editi(focused_index);
  if (focused_column == 2) return value_editf(focused_index);
  return nullptr;
}
