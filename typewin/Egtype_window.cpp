#include "typewin/Egtype_window.h"

#include "app/App.h"
#include "model/Egtype.h"
#include "solver/state_file.h"

namespace {
Egtype_win* the_Egtype_window = nullptr;
}  // namespace

Egtype_win& Egtype_window() { return single_window<Egtype_win>(); }
bool Egtype_window_exists() { return the_Egtype_window != nullptr; }

Egtype_win::Egtype_win() : cWindow("Type", content_size, true) { the_Egtype_window = this; }

Egtype_win::~Egtype_win() {
  if (the_Egtype_window == this) the_Egtype_window = nullptr;
}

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
