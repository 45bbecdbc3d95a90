#include "export/export_window.h"

#include "app/App.h"

namespace {
export_win* the_export_window = nullptr;
}  // namespace

export_win& export_window() { return single_window<export_win>(); }
bool export_window_exists() { return the_export_window != nullptr; }

export_win::export_win() : cWindow("Export", content_size, true) { the_export_window = this; }

export_win::~export_win() {
  if (the_export_window == this) the_export_window = nullptr;
}

void export_win::read(const export_block& b) {
  kept_ = b;
  read_window(b.window, vis);
}

void export_win::write(export_block& b) const {
  b = kept_;
  write_window(b.window);
}

void export_win::make() {
  kept_ = export_block{};
  vis = false;
  reset_window(20, 20, false);
}

void export_win::solve() {}
void export_win::set_values() {}
void export_win::set_funcs() {}
