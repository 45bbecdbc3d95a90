#pragma once
// The Substrate window: the substrate layer, whose composition is the
// reference of every film mismatch. It holds the targets, row values and row
// modes of the layer, solves it through its six-row editor, falls back to the
// last good set when a solve fails, and re-solves a visible Film window after
// every solve of its own.

#include "panels/panel_window.h"

class func_select_sub;

class substrate_window : public panel_window {
  Q_OBJECT
 public:
  substrate_window();
  ~substrate_window() override;

  par_set& pars;     // the substrate layer: substrate_pars(), which the core reads too
  par_set parsLast;  // last good set

  func_select_sub* fs = nullptr;  // the six-row target editor

  void set_values() override;
  void draw();

 protected:
  par_set& layer() override { return pars; }
  const par_set& layer() const override { return pars; }
  void keep_good() override { parsLast.copy(pars); }
  void solve_layer() override;
  void solved() override;
  void paste(const par_set& p) override { pars.copy(p); }
};

// The one substrate window, created on first use in factory state (which shows it).
substrate_window& substrate();
// Whether the substrate window exists now (a query that creates nothing).
bool substrate_exists();
