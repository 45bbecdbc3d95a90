#pragma once
// The Export window: the initial and the final point of a sweep of film
// layers, with their shared targets and row modes, the step count and the
// header option; its Export button writes the sweep table.

#include "app/cWindow.h"
#include "solver/state_file.h"

class export_win : public cWindow {
  Q_OBJECT
 public:
  static constexpr QSize content_size{410, 309};

  export_win();
  ~export_win() override;

  void read(const export_block& b);
  void write(export_block& b) const;
  void make();

  // Solves the initial point, then the final point; no redisplay.
  void solve();
  // Redisplays both columns, the step count and the header box.
  void set_values();
  // Places the selector strip's markers from the target rows.
  void set_funcs();

 private:
  export_block kept_;
};

// The one Export window, created hidden on first use.
export_win& export_window();
// Whether the Export window exists now (a query that creates nothing).
bool export_window_exists();
