/*
 * Sends each named call through one helper that reports the name, then runs the call only when its
 * window exists. The check matters because substrate() would otherwise create a window.
 */
#include "panels/layer_calls.h"

#include <utility>

#include "export/export_window.h"
#include "panels/film_window.h"
#include "panels/substrate_window.h"

namespace layer_calls {

namespace {
// A function-local static is built on first use, so initialisation order between source files does
// not matter.
std::function<void(const char*)>& observer() {
  static std::function<void(const char*)> o;
  return o;
}

// One call into a window, shown to the observer first.
template <class F>
void call(const char* name, bool exists, F&& f) {
  // The name is reported even when the window is gone and the call is skipped.
  if (observer()) observer()(name);
  if (exists) std::forward<F>(f)();
}
}  // namespace

void substrate_solve() { call("substrate.solve", substrate_exists(), [] { substrate().solve(); }); }
void film_solve() { call("film.solve", film_exists(), [] { film().solve(); }); }
void export_solve() { call("export.solve", export_window_exists(), [] { export_window().solve(); }); }
void substrate_draw() { call("substrate.draw", substrate_exists(), [] { substrate().draw(); }); }
void film_draw() { call("film.draw", film_exists(), [] { film().draw(); }); }

void set_observer(std::function<void(const char* call)> o) { observer() = std::move(o); }

}  // namespace layer_calls
