#pragma once
// The Data window: the one view of the material parameter store data_store(),
// all 37 parameters in one grid, edited live.

#include "app/cWindow.h"

struct data_block;

class data_win : public cWindow {
  Q_OBJECT
 public:
  static constexpr QSize content_size{633, 408};

  data_win();
  ~data_win() override;

  // The store's values from the block, then the deferred window read into vis.
  void read(const data_block& b);
  void write(data_block& b) const;
  // Factory parameters; placed hidden at the base offsets.
  void make();
  // Redisplays the grid (the Preferences window's decimal commits).
  void draw();
};

// The one Data window, created hidden on first use.
data_win& data_window();
// Whether the Data window exists now (a query that creates nothing).
bool data_window_exists();
