#pragma once
// The Append window: which of the fourteen export quantities the sweep table
// holds, one tick box per quantity.

#include "app/cWindow.h"
#include "solver/state_file.h"

class append_win : public cWindow {
  Q_OBJECT
 public:
  static constexpr QSize content_size{272, 298};

  append_win();
  ~append_win() override;

  // Whether quantity i (0..13) is ticked; false outside.
  bool get_checkbox_state(int i) const;
  void set_checkbox_state(int i, bool b);

  // The ticks, then the deferred window read into vis (never applied: the
  // window always starts hidden).
  void read(const append_block& b);
  void write(append_block& b) const;
  // No quantity ticked; the window is neither placed nor shown.
  void make();

 private:
  bool ticked_[14] = {};
};

// The one Append window, created hidden on first use.
append_win& append();
