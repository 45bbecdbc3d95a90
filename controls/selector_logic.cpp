#include "controls/selector_logic.h"

namespace {

// Slot of a marker top at release: nearest slot, a top half-way between two
// slots going to the higher one; always one of the six slots.
int snap_slot(int ypos, int d) {
  if (d <= 0) return 0;
  const int s = static_cast<int>(static_cast<double>(ypos - 2) / d + 0.5);
  return s < 0 ? 0 : (s > 5 ? 5 : s);
}

}  // namespace

int selector_logic::pitch() const { return static_cast<int>((strip_height() - 2) / 6.0); }
int selector_logic::box_height() const { return static_cast<int>((strip_height() - 2) / 6.0 - 2); }
int selector_logic::box_width() const { return strip_width() - 4; }

void selector_logic::open_markers() {
  const int h = box_height();
  for (int i = 0; i < 4; ++i) {
    marker[i].index = i;
    marker[i].ypos = i * (h + 2) + 2;
    marker[i].func = 0;
  }
}

funcBox* selector_logic::BoxHit(int x, int y) {
  const int n = active_count(), w = strip_width(), h = box_height();
  for (int k = 0; k < n; ++k) {
    const funcBox& m = marker[k];
    if (2 < x && x < w - 2 && m.ypos < y && y < m.ypos + h) return &marker[k];
  }
  return nullptr;
}

bool selector_logic::MouseDown(int x, int y) {
  mDragging = BoxHit(x, y);
  mLastY = y;
  return mDragging != nullptr;
}

void selector_logic::MouseDrag(int /*x*/, int y) {
  if (!mDragging || y == mLastY) return;
  const int n = active_count(), d = pitch();
  const int c = mDragging->index;
  if (c >= n) return;  // a marker the mode no longer shows
  int dy = y - mLastY;
  const int lo = d * c + 2, hi = d * (c + 6 - n) + 2;
  if (marker[c].ypos + dy < lo) dy = lo - marker[c].ypos;
  if (marker[c].ypos + dy > hi) dy = hi - marker[c].ypos;

  // The block that moves, from the places before this step: neighbours at
  // most one pitch away in the direction of motion are pushed along.
  int i = c, j = c;
  if (dy < 0)
    while (i > 0 && marker[i].ypos - marker[i - 1].ypos <= d) --i;
  if (dy > 0)
    while (j < n - 1 && marker[j + 1].ypos - marker[j].ypos <= d) ++j;
  const int t = marker[c].ypos + dy;
  for (int k = i; k <= j; ++k) marker[k].ypos = t + d * (k - c);

  draw();
  mLastY = y;
  changed_selector();
}

void selector_logic::MouseUp(int /*x*/, int /*y*/) {
  const int n = active_count(), d = pitch();
  for (int k = 0; k < n; ++k) {
    marker[k].func = snap_slot(marker[k].ypos, d);
    marker[k].ypos = d * marker[k].func + 2;
  }
  if (n == 2 && marker[0].func == marker[1].func) {
    // Both markers on one slot would leave five rows as targets: the second
    // one takes the next slot (within its range 1..5).
    const int s = marker[1].func;
    marker[1].func = s < 5 ? s + 1 : s - 1;
    marker[1].ypos = d * marker[1].func + 2;
  }
  if (get_func_ptr) {
    if (n == 4) {
      for (int i = 0; i < 4; ++i)
        get_func_ptr(static_cast<std::int8_t>(i), static_cast<std::int8_t>(marker[i].func));
    } else {
      int p = 0;
      for (int r = 0; r < 6 && p < 4; ++r) {
        if (r == marker[0].func || r == marker[1].func) continue;
        get_func_ptr(static_cast<std::int8_t>(p), static_cast<std::int8_t>(r));
        ++p;
      }
    }
  }
  set_values();
  draw();
}

void selector_logic::set_funcs(const std::int8_t* f) {
  const int d = pitch();
  if (!reversed()) {
    for (int i = 0; i < 4; ++i) {
      marker[i].func = f[i];
      marker[i].ypos = d * f[i] + 2;
    }
  } else {
    // Markers take the free rows in ascending order; with a row repeated in f
    // more than two are free, and never more than the four markers are placed.
    int m = 0;
    for (int r = 0; r < 6 && m < 4; ++r) {
      if (r == f[0] || r == f[1] || r == f[2] || r == f[3]) continue;
      marker[m].func = r;
      marker[m].ypos = d * r + 2;
      ++m;
    }
  }
  draw();
}

bool selector_logic::is_func(int k) const {
  if (!reversed()) {
    for (int i = 0; i < 4; ++i)
      if (marker[i].func == k) return true;
    return false;
  }
  return k != marker[0].func && k != marker[1].func;
}

void selector_logic::set_values() {
  if (set_values_ptr) set_values_ptr();
}

void selector_logic::changed_selector() {
  if (changed_selector_ptr) changed_selector_ptr();
}
