// The selector strip's drag, push, clamp, snap and placing, without a display
// (24 x 182: pitch 30, boxes 20 x 28, slot tops 2, 32, 62, 92, 122, 152).

#include "controls/selector_logic.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using reports = std::vector<std::pair<int, int>>;

// Replaces the drawing by a counter, so the strip runs without a display and SelectorDrag can tell
// a step that repaints from one that does nothing.
struct counting_selector : selector_logic {
  int draws = 0;
  void draw() override { ++draws; }
};

enum class op_kind { mode, funcs, press, drag, release };

// One step of a scripted session with the strip. Which fields count depends on the kind; the
// helpers below fill the others with neutral values, so a step is best built through them.
struct op {
  op_kind kind;
  int x = 10, y = 0;           // press, drag, release
  std::vector<int> f = {};     // funcs; mode: f[0] = reversed
  bool hit = true;             // press: whether it takes a marker
  std::vector<int> tops = {};  // after this op, the tops of markers 0.. (if given)
};

// The flag travels in f[0] because op has no field of its own for it.
op mode(bool rev) { return {op_kind::mode, 0, 0, {rev ? 1 : 0}}; }
op funcs(std::vector<int> f, std::vector<int> tops = {}) {
  return {op_kind::funcs, 0, 0, std::move(f), true, std::move(tops)};
}
op press(int x, int y, bool hit = true) { return {op_kind::press, x, y, {}, hit}; }
op drag(int y, std::vector<int> tops = {}) { return {op_kind::drag, 10, y, {}, true, std::move(tops)}; }
// The y passed is always 0, far from where the drags end, yet the expected tops follow from the
// last drag: the snap must start from where the marker stands, not from the point of release.
op release(std::vector<int> tops = {}) { return {op_kind::release, 10, 0, {}, true, std::move(tops)}; }

// A script and all it must cause. In this table a release gives four reports and one set_values
// call, while a drag to a new y gives one changed call; a script that ends without a release
// therefore expects no reports.
struct selector_case {
  std::string name;
  std::vector<op> ops;
  reports reported;          // get_func_ptr calls in order
  int set_values_calls;
  int changed_calls;
  std::vector<int> targets;  // rows for which is_func answers true at the end
  bool bind = true;          // all three delegates bound
};

// GoogleTest finds this by argument lookup and prints the case's name in failures instead of the
// bytes of the struct.
void PrintTo(const selector_case& c, std::ostream* os) { *os << c.name; }

class SelectorCase : public ::testing::TestWithParam<selector_case> {};

TEST_P(SelectorCase, ReportsAndPlaces) {
  const selector_case& c = GetParam();
  counting_selector s;
  // Markers start on slots 0 to 3, so a script may begin with a mode change or a press without
  // placing them first.
  s.open_markers();
  reports got;
  int set_values_calls = 0, changed_calls = 0;
  // Left unbound, the delegates are empty functions, and the same drag must still move and snap
  // the markers without calling them.
  if (c.bind) {
    s.get_func_ptr = [&](std::int8_t p, std::int8_t r) { got.emplace_back(p, r); };
    s.set_values_ptr = [&] { ++set_values_calls; };
    s.changed_selector_ptr = [&] { ++changed_calls; };
  }
  for (std::size_t k = 0; k < c.ops.size(); ++k) {
    const op& o = c.ops[k];
    SCOPED_TRACE("op " + std::to_string(k));
    switch (o.kind) {
      // Only the flag changes here. The markers keep their places until the next funcs step, which
      // is why the scripts follow a mode change with one.
      case op_kind::mode: s.revers_ = o.f[0] != 0; break;
      case op_kind::funcs: {
        std::int8_t f[4];
        // Reads four entries whatever the list holds, so a funcs step must name exactly four rows,
        // repeated if need be.
        for (int i = 0; i < 4; ++i) f[i] = static_cast<std::int8_t>(o.f[i]);
        s.set_funcs(f);
        break;
      }
      case op_kind::press: EXPECT_EQ(s.MouseDown(o.x, o.y), o.hit); break;
      case op_kind::drag: s.MouseDrag(o.x, o.y); break;
      case op_kind::release: s.MouseUp(o.x, o.y); break;
    }
    // Checks just the markers listed: an empty list checks nothing, and reversed cases mostly give
    // two tops, as only markers 0 and 1 are in use there.
    for (std::size_t i = 0; i < o.tops.size(); ++i) EXPECT_EQ(s.marker[i].ypos, o.tops[i]) << "marker " << i;
  }
  EXPECT_EQ(got, c.reported);
  EXPECT_EQ(set_values_calls, c.set_values_calls);
  EXPECT_EQ(changed_calls, c.changed_calls);
  std::vector<int> targets;
  // Rows are asked in ascending order, so a case lists its targets sorted and without repeats:
  // rows 0, 1, 1, 3 give 0, 1, 3.
  for (int r = 0; r < 6; ++r)
    if (s.is_func(r)) targets.push_back(r);
  EXPECT_EQ(targets, c.targets);
  // Whatever happened, a reported row is one of the six.
  for (auto [p, r] : got) {
    EXPECT_GE(p, 0); EXPECT_LT(p, 4);
    EXPECT_GE(r, 0); EXPECT_LT(r, 6);
  }
}

// A drag keeps the grip: pressed at 40, marker 1 (top 32) is held 8 below its top, so y 75 puts it
// at 67 and pushes the next two to 97 and 127, a pitch apart. Release rounds to the nearest slot:
// (47 - 2) / 30 = 1.5 goes up to slot 2, while 46 falls back to slot 1. Marker 0 stops at 62,
// leaving room for three boxes below. In reversed mode the two markers cover the rows that are not
// targets: tops 32 and 122 leave rows 0, 2, 3 and 5.
const selector_case cases[] = {
    {"opened_on_slots_0_to_3", {funcs({0, 1, 2, 3}, {2, 32, 62, 92})}, {}, 0, 0, {0, 1, 2, 3}},
    {"push_two_neighbours_down",
     {funcs({0, 1, 2, 3}), press(10, 40), drag(75, {2, 67, 97, 127}), release({2, 62, 92, 122})},
     {{0, 0}, {1, 2}, {2, 3}, {3, 4}}, 1, 1, {0, 2, 3, 4}},
    {"marker0_far_down_pushes_all",
     {funcs({0, 1, 2, 3}), press(10, 10), drag(500, {62, 92, 122, 152}), release()},
     {{0, 2}, {1, 3}, {2, 4}, {3, 5}}, 1, 1, {2, 3, 4, 5}},
    {"marker0_up_at_slot0_moves_nothing_but_reports",
     {funcs({0, 1, 2, 3}), press(10, 10), drag(5, {2, 32, 62, 92}), drag(0, {2, 32, 62, 92}), drag(0)},
     {}, 0, 2, {0, 1, 2, 3}},
    {"clamped_marker_follows_back_at_once",
     {funcs({0, 1, 2, 5}), press(10, 160), drag(260, {2, 32, 62, 152}), drag(250, {2, 32, 62, 142})},
     {}, 0, 2, {0, 1, 2, 5}},
    {"top_47_snaps_to_slot_2",
     {funcs({0, 1, 3, 5}), press(10, 40), drag(55, {2, 47, 92, 152}), release({2, 62, 92, 152})},
     {{0, 0}, {1, 2}, {2, 3}, {3, 5}}, 1, 1, {0, 2, 3, 5}},
    {"top_46_snaps_to_slot_1",
     {funcs({0, 1, 3, 5}), press(10, 40), drag(54, {2, 46, 92, 152}), release({2, 32, 92, 152})},
     {{0, 0}, {1, 1}, {2, 3}, {3, 5}}, 1, 1, {0, 1, 3, 5}},
    {"press_release_without_motion_reports_again",
     {funcs({0, 1, 2, 3}), press(10, 40), release()}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, 1, 0, {0, 1, 2, 3}},
    {"reversed_and_back",
     {funcs({0, 1, 2, 3}), mode(true), funcs({0, 1, 2, 3}, {122, 152}), mode(false),
      funcs({0, 1, 2, 3}, {2, 32, 62, 92})},
     {}, 0, 0, {0, 1, 2, 3}},
    {"reversed_released_on_rows_1_and_4",
     {mode(true), funcs({0, 2, 3, 5}, {32, 122}), press(10, 40), release()},
     {{0, 0}, {1, 2}, {2, 3}, {3, 5}}, 1, 0, {0, 2, 3, 5}},
    {"set_funcs_in_the_order_passed", {funcs({3, 1, 4, 0}, {92, 32, 122, 2})}, {}, 0, 0, {0, 1, 3, 4}},
    {"repeated_row_normal", {funcs({0, 1, 1, 3}, {2, 32, 32, 92})}, {}, 0, 0, {0, 1, 3}},
    {"repeated_row_reversed", {mode(true), funcs({0, 1, 1, 3}, {62, 122, 152})}, {}, 0, 0, {0, 1, 3, 5}},
    {"drag_over_a_far_neighbour_gives_duplicate",
     {funcs({1, 3, 4, 5}), press(10, 100), drag(45, {32, 37, 122, 152}), release({32, 32, 122, 152})},
     {{0, 1}, {1, 1}, {2, 4}, {3, 5}}, 1, 1, {1, 4, 5}},
    {"no_delegates_bound",
     {funcs({0, 1, 2, 3}), press(10, 40), drag(75, {2, 67, 97, 127}), release({2, 62, 92, 122})},
     {}, 0, 0, {0, 2, 3, 4}, false},
    // Sound behaviour where the strip would otherwise leave four positions
    // unfilled or index a fifth marker.
    {"reversed_both_on_one_slot_second_moves_on",
     {mode(true), funcs({0, 1, 2, 4}, {92, 152}), press(10, 160), drag(110, {92, 102}),
      release({92, 122})},
     {{0, 0}, {1, 1}, {2, 2}, {3, 5}}, 1, 1, {0, 1, 2, 5}},
    {"reversed_set_funcs_one_distinct_row_places_four", {mode(true), funcs({1, 1, 1, 1}, {2, 62, 92, 122})},
     {}, 0, 0, {1, 3, 4, 5}},
    {"reversed_set_funcs_no_valid_row", {mode(true), funcs({9, 9, 9, 9}, {2, 32, 62, 92})}, {}, 0, 0,
     {2, 3, 4, 5}},
    {"row_outside_strip_snaps_into_it",
     {funcs({0, 1, 2, 9}, {2, 32, 62, 272}), press(10, 10), release({2, 32, 62, 152})},
     {{0, 0}, {1, 1}, {2, 2}, {3, 5}}, 1, 0, {0, 1, 2, 5}},
    {"press_between_boxes_takes_nothing", {funcs({0, 1, 2, 3}), press(10, 31, false)}, {}, 0, 0, {0, 1, 2, 3}},
    {"press_on_hidden_marker_in_reversed_mode",
     {funcs({0, 1, 2, 3}), mode(true), funcs({0, 1, 2, 3}), press(10, 70, false), press(10, 130)},
     {}, 0, 0, {0, 1, 2, 3}},
};

// The case names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, SelectorCase, ::testing::ValuesIn(cases),
                         [](const auto& info) { return info.param.name; });

// Hit test: all four comparisons strict, on the box of marker 1 (top 32).
TEST(SelectorHit, StrictEdges) {
  counting_selector s;
  s.open_markers();
  struct pt { int x, y; int want; } pts[] = {
      {2, 40, -1}, {3, 40, 1}, {21, 40, 1}, {22, 40, -1},  // x edges: 2 < x < 22
      {10, 32, -1}, {10, 33, 1}, {10, 59, 1}, {10, 60, -1},  // y edges: 32 < y < 60
      {10, 3, 0}, {10, 2, -1}, {10, 179, -1}, {10, 119, 3}, {10, 121, -1},
  };
  for (const pt& p : pts) {
    funcBox* b = s.BoxHit(p.x, p.y);
    // BoxHit gives null for a miss, shown here as -1. At y 179 the point lies in slot 5, but no
    // marker stands there after opening.
    EXPECT_EQ(b ? b->index : -1, p.want) << p.x << "," << p.y;
  }
  // Overlapping boxes: the lower marker number wins.
  const std::int8_t f[4] = {1, 1, 2, 3};
  // Row 1 twice puts markers 0 and 1 both at top 32, so y 40 is inside both boxes.
  s.set_funcs(f);
  EXPECT_EQ(s.BoxHit(10, 40)->index, 0);
}

TEST(SelectorGeometry, FromTheCurrentSize) {
  counting_selector s;
  // (182 - 2) / 6 = 30; a box is 2 lower than the pitch and 4 narrower than the strip.
  EXPECT_EQ(s.pitch(), 30);
  EXPECT_EQ(s.box_height(), 28);
  EXPECT_EQ(s.box_width(), 20);
  // Set directly, with no reopening before the checks: pitch and box height must be worked out
  // from the height at the time of the call.
  s.h_ = 100;  // (100 - 2) / 6 = 16.33: truncated
  EXPECT_EQ(s.pitch(), 16);
  EXPECT_EQ(s.box_height(), 14);
  // Opened only after the height has changed, so marker 3 lands at 50 instead of 92.
  s.open_markers();
  EXPECT_EQ(s.marker[3].ypos, 3 * 16 + 2);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(s.marker[i].index, i);
    EXPECT_EQ(s.marker[i].func, 0);
  }
}

// A step to the same y does nothing at all; a new y repaints even when held.
TEST(SelectorDrag, SameYIsNoStep) {
  counting_selector s;
  s.open_markers();
  int changed = 0;
  s.changed_selector_ptr = [&] { ++changed; };
  ASSERT_TRUE(s.MouseDown(10, 10));
  // The press was at y 10 as well, so a change in x alone is no step.
  s.MouseDrag(99, 10);
  EXPECT_EQ(changed, 0);
  EXPECT_EQ(s.draws, 0);
  // Marker 0 already stands at the top slot and cannot go higher, yet the new y still counts as
  // one change and one repaint.
  s.MouseDrag(10, 9);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(s.draws, 1);
}

}  // namespace
