#include "datawin/data_window.h"

#include "app/App.h"
#include "model/data.h"
#include "solver/state_file.h"

namespace {
data_win* the_data_window = nullptr;
}  // namespace

data_win& data_window() { return single_window<data_win>(); }
bool data_window_exists() { return the_data_window != nullptr; }

data_win::data_win() : cWindow("Data", content_size, true) { the_data_window = this; }

data_win::~data_win() {
  if (the_data_window == this) the_data_window = nullptr;
}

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

void data_win::draw() {}
