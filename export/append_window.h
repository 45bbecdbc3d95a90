#pragma once
// The Append window: which of the fourteen export quantities the sweep table
// holds. One list, `box`: the quantity's name and a tick box per row, in the
// order of the sweep table's columns. The ticks are the whole state; ticking
// starts nothing, and they are read only when a sweep is written or the
// state file is saved.

#include "app/cWindow.h"
#include "solver/state_file.h"

class QTreeWidget;

class append_win : public cWindow {
  Q_OBJECT
 public:
  static constexpr QSize content_size{272, 298};

  append_win();
  ~append_win() override;

  QTreeWidget* box = nullptr;

  // Whether quantity i (0..13) is ticked (its box checked); false outside.
  bool get_checkbox_state(int i) const;
  void set_checkbox_state(int i, bool b);

  // The ticks, then the deferred window read into vis (never applied: the
  // window always starts hidden).
  void read(const append_block& b);
  void write(append_block& b) const;
  // No quantity ticked; the window is neither placed nor shown.
  void make();
};

// The one Append window, created hidden on first use.
append_win& append();
