#pragma once
// The Type window: the eight boundary compositions of the indirect-gap
// region, from the band-gap-type store Egtype_store(), edited live.

#include "app/cWindow.h"

struct Egtype_block;

class Egtype_win : public cWindow {
  Q_OBJECT
 public:
  static constexpr QSize content_size{279, 380};

  Egtype_win();
  ~Egtype_win() override;

  // The eight boundaries from the block, then the window block applied at
  // once (a window stored visible is shown while the file is read).
  void read(const Egtype_block& b);
  void write(Egtype_block& b) const;
  // Factory boundaries; placed hidden at the base offsets.
  void make();
};

// The one Type window, created on first use.
Egtype_win& Egtype_window();
// Whether the Type window exists now (a query that creates nothing).
bool Egtype_window_exists();
