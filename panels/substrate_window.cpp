#include "panels/substrate_window.h"

#include "app/App.h"
#include "export/export_window.h"
#include "panels/film_window.h"
#include "panels/func_select.h"
#include "panels/panel_common.h"

namespace {
substrate_window* the_substrate = nullptr;
}  // namespace

substrate_window& substrate() { return single_window<substrate_window>(); }
bool substrate_exists() { return the_substrate != nullptr; }

// The substrate maps the arrows the other way round from the film: Up to
// row 5, Down to row 0.
substrate_window::substrate_window()
    : panel_window("Substrate", QSize(300, 272), QPoint(20, 20), 5, 0), pars(substrate_pars()) {
  the_substrate = this;
  // The layer's set outlives the window; a new window starts from a new set
  // (not valid, indirect) as its opening says, not from an earlier window's.
  pars = par_set();
  QWidget* c = content();
  fs = new func_select_sub(c);
  place_editor(fs, QRect(10, 14, 282, 210));
  value_static[0] = panels::make_label(c, "InP", QRect(20, 225, 220, 18));
  value_static[1] = panels::make_label(c, "validity", QRect(20, 242, 100, 20));
  open();
}

substrate_window::~substrate_window() {
  if (the_substrate == this) the_substrate = nullptr;
}

void substrate_window::solve_layer() {
  panels::solve_kept(pars, parsLast, fList, fVal, fMode, fs->solve_index, restricted_solution);
}

void substrate_window::solved() {
  // The film measures its mismatch against this set, so it follows now when
  // it is on screen; a hidden film catches up at its next activation.
  if (film_exists() && film().shown()) {
    film().solve();
    film().set_values();
  }
  if (export_window_exists() && export_window().shown()) {
    export_window().solve();
    export_window().set_values();
  }
}

void substrate_window::set_values() {
  if (app().quitting) return;
  show_layer();
}

void substrate_window::draw() { fs->draw(); }
