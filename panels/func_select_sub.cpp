#include <QComboBox>
#include <QFont>

#include "controls/EditQuant.h"
#include "controls/Selector.h"
#include "controls/contextRect.h"
#include "panels/func_select.h"

func_select_sub::func_select_sub(QWidget* parent) : func_select(parent) {
  resize(282, 204);  // as designed; the window may give it another size
  make_selector(244, 14);
  static const int edit_top[6] = {18, 50, 80, 110, 140, 170};
  for (int i = 0; i < 6; ++i) make_value_edit(i, 132, edit_top[i]);
  static const int mode_top[6] = {17, 49, 80, 109, 139, 170};
  // Rows 5 down to 0: the pop-ups' tab order; row 5 has one unit only.
  make_func_mode(5, 10, mode_top[5], {mode_items(5).front()});
  for (int i = 4; i >= 0; --i) make_func_mode(i, 10, mode_top[i], mode_items(i));
  make_qs(127, 10, 109, 188);
  QFont f = qs_->font();
  f.setPointSize(10);
  qs_->setFont(f);
  connect_controls();
}

int func_select_sub::key_code(int code) const {
  return static_cast<std::int8_t>(static_cast<std::uint8_t>(code & 0xFF));
}

void func_select_sub::set_values() { selector_->set_values(); }

void func_select_sub::draw() {
  selector_->draw();
  set_values();
}

void func_select_sub::commit_return(int row, EditQuant* field) {
  commit_text(row, field);
  if (selector_->is_func(row)) solve_index = static_cast<std::int8_t>(row);
  // Shift+Return solves once, Return alone twice in a row.
  if (!(field->key_modifiers() & Qt::ShiftModifier)) solve();
  need_solve = true;
  do_solve();
  need_set_values = true;
  focus_is_selected = true;
  set_values();
}
