#include "export/append_window.h"

#include "app/App.h"

append_win& append() { return single_window<append_win>(); }

append_win::append_win() : cWindow("Append", content_size, true) {}

append_win::~append_win() = default;

bool append_win::get_checkbox_state(int i) const { return i >= 0 && i < 14 && ticked_[i]; }

void append_win::set_checkbox_state(int i, bool b) {
  if (i >= 0 && i < 14) ticked_[i] = b;
}

void append_win::read(const append_block& b) {
  for (int i = 0; i < 14; ++i) set_checkbox_state(i, b.ticked[i]);
  read_window(b.window, vis);
}

void append_win::write(append_block& b) const {
  for (int i = 0; i < 14; ++i) b.ticked[i] = get_checkbox_state(i);
  write_window(b.window);
}

void append_win::make() {
  for (int i = 0; i < 14; ++i) set_checkbox_state(i, false);
}
