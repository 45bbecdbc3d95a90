#pragma once
// The target selector strip's geometry, hit test, drag, snap and placing,
// without any widget: Selector (controls/Selector.h) turns Qt's mouse and
// paint events into these calls, and tests drive them directly.
//
// Six equal slots, one per row (func_id 0..5). Four markers stand on the four
// target rows; in reversed mode only markers 0 and 1 are active and stand on
// the two rows that are not targets. Every size is computed from the strip's
// current width W and height H; for 24 x 182: pitch d = 30, boxes 20 x 28 at
// x = 2, slot tops 2, 32, 62, 92, 122, 152.

#include <cstdint>
#include <functional>

// One marker.
class funcBox {
 public:
  int ypos = 0;   // top of the box, strip pixels
  int index = 0;  // 0..3, its place in the marker array
  int func = 0;   // slot it was last snapped to or placed on
};

class selector_logic {
 public:
  using get_func_delegate = std::function<void(std::int8_t p, std::int8_t r)>;
  using set_values_delegate = std::function<void()>;
  using changed_selector_delegate = std::function<void()>;

  selector_logic() = default;
  selector_logic(const selector_logic&) = delete;
  selector_logic& operator=(const selector_logic&) = delete;
  virtual ~selector_logic() = default;

  funcBox marker[4];
  funcBox* mDragging = nullptr;  // marker taken by the last press
  int mLastY = 0;
  // Bound by the owner window; an unset delegate is skipped.
  get_func_delegate get_func_ptr;        // position p of the owner's fList now holds row r
  set_values_delegate set_values_ptr;    // the owner's redisplay
  changed_selector_delegate changed_selector_ptr;  // a marker is being dragged

  // ---- geometry, from the current size ----
  int pitch() const;       // d = (H - 2) / 6
  int box_height() const;  // d - 2
  int box_width() const;   // W - 4
  int active_count() const { return reversed() ? 2 : 4; }

  // Places the markers on slots 0..3 (func 0), from the size at that moment.
  void open_markers();

  // Active marker under (x, y), strictly inside its box; lower number wins.
  funcBox* BoxHit(int x, int y);
  // Press: true when it took a marker (a drag follows only then).
  bool MouseDown(int x, int y);
  // One drag step: clamp, push neighbours at most one pitch away, repaint,
  // report changed_selector.
  void MouseDrag(int x, int y);
  // Release: snap, report the rows through get_func_ptr, set_values, draw.
  void MouseUp(int x, int y);

  // Places the markers on the rows f[0..3] (in reversed mode on the rows that
  // are none of them), then draws. Reports nothing.
  void set_funcs(const std::int8_t* f);
  // Whether row k is a target as the markers stood after the last release or
  // set_funcs.
  bool is_func(int k) const;
  void set_values();
  void changed_selector();

  // Repaints the whole strip; the widget repaints, the plain logic does nothing.
  virtual void draw() {}

 protected:
  // Read afresh by every operation.
  virtual bool reversed() const { return revers_; }
  virtual int strip_width() const { return w_; }
  virtual int strip_height() const { return h_; }

 public:
  // For the plain logic (tests): the mode and size it answers with.
  bool revers_ = false;
  int w_ = 24, h_ = 182;
};
