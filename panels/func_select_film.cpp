/*
 * Lays out the film window's editor and passes its redisplay requests on to the window through
 * delegates.
 */
#include <QComboBox>

#include "controls/EditQuant.h"
#include "controls/Selector.h"
#include "panels/func_select.h"

func_select_film::func_select_film(QWidget* parent) : func_select(parent) {
  resize(270, 204);  // as designed; the window may give it another size
  make_selector(237, 11);
  static const int edit_top[6] = {15, 46, 77, 107, 137, 167};
  for (int i = 0; i < 6; ++i) make_value_edit(i, 125, edit_top[i]);
  static const int mode_top[6] = {14, 46, 77, 107, 137, 167};
  // Row 5 first: the pop-ups' tab order is 5, 0, 1, 2, 3, 4.
  for (int i : {5, 0, 1, 2, 3, 4}) make_func_mode(i, 8, mode_top[i], mode_items(i));
  // The area spans x 120 to 230 and y 8 to 196: round the fields, which start at x 125, and short
  // of the strip at 237.
  make_qs(120, 8, 110, 188);
  connect_controls();
}

void func_select_film::set_values() {
  if (set_values_ptr) set_values_ptr();
}

void func_select_film::set_mode(std::int8_t row) {
  if (set_mode_ptr) set_mode_ptr(row);
}

void func_select_film::draw() {
  selector_->draw();
  for (int r = 0; r < 6; ++r) set_mode(static_cast<std::int8_t>(r));
  set_values();
}
