// What one commit costs in the real windows, offscreen: a target value put
// into a field and committed with Return (the editor's solve and redisplay),
// in the Film window, and in the Substrate window, whose solve re-solves and
// redisplays the visible Film window.
//
// Arg 0: the commit alone. Arg 1: the commit and the event processing that
// follows it (the repaint of the changed fields), as a user waits for it.
//
// Run: QT_QPA_PLATFORM=offscreen ./panels_bench

#include "bench/bench_util.h"

namespace {

using bench::activate;
using bench::type_commit;

void BM_film_commit(benchmark::State& state) {
  activate(film());
  EditQuant* f = film().fs->value_edit(5);
  f->setFocus();
  const bool repaint = state.range(0) != 0;
  const char* values[] = {"0", "0.25", "-0.5", "0.1"};
  std::size_t k = 0;
  for (auto _ : state) {
    type_commit(f, values[k++ % 4]);
    if (repaint) QCoreApplication::processEvents();
  }
  if (!film().pars.is_valid) state.SkipWithError("film solve failed");
}
BENCHMARK(BM_film_commit)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_substrate_commit_resolves_film(benchmark::State& state) {
  activate(film());
  type_commit(film().fs->value_edit(5), "0");
  activate(substrate());
  if (!film().isVisible()) state.SkipWithError("film not visible");
  EditQuant* f = substrate().fs->value_edit(2);  // y of the substrate
  f->setFocus();
  const bool repaint = state.range(0) != 0;
  const char* values[] = {"0", "0.02", "0.05", "0.01"};
  std::size_t k = 0;
  for (auto _ : state) {
    type_commit(f, values[k++ % 4]);
    if (repaint) QCoreApplication::processEvents();
  }
  if (!substrate().pars.is_valid || !film().pars.is_valid) state.SkipWithError("solve failed");
}
BENCHMARK(BM_substrate_commit_resolves_film)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::run(argc, argv, bench::set_up_GaInAs_on_InP); }
