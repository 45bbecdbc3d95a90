// What one commit costs in the real Data window, offscreen: a lattice
// constant typed into its cell (the live store) and committed with Return
// (the grid's redisplay and the recomputation: the substrate, film and
// export windows solve again, the substrate and film windows redraw), with
// the Substrate, Film and Export windows visible.
//
// BM_data_commit, Arg 0: the commit alone. Arg 1: the commit and the event
// processing that follows it (the repaint of the changed fields).
// BM_data_commit_window_alone: the same keys while the other windows skip
// their solves and redisplays (as they do while the program quits), so what
// remains is the Data window's own work.
//
// Run: QT_QPA_PLATFORM=offscreen ./data_bench

#include "bench/bench_util.h"
#include "datawin/data_window.h"
#include "export/export_window.h"
#include "model/data.h"

namespace {

// The GaAs lattice constant, which moves the GaInAs film off its lattice match.
EditQuant* GaAs_a_in_front() {
  substrate().show();
  film().show();
  export_window().show();
  bench::activate(data_window());
  EditQuant* f = data_window().value_edit(4, 0);
  f->setFocus();
  return f;
}

void commits(benchmark::State& state, EditQuant* f, bool repaint) {
  const char* values[] = {"0.56533", "0.5654", "0.5652", "0.56537"};
  std::size_t k = 0;
  for (auto _ : state) {
    bench::type_commit(f, values[k++ % 4]);
    if (repaint) QCoreApplication::processEvents();
  }
}

void BM_data_commit(benchmark::State& state) {
  EditQuant* f = GaAs_a_in_front();
  if (!substrate().isVisible() || !film().isVisible() || !export_window().isVisible())
    state.SkipWithError("a window is not visible");
  const int before = data_window().recomputations;
  commits(state, f, state.range(0) != 0);
  if (data_window().recomputations - before != static_cast<int>(state.iterations()))
    state.SkipWithError("not one recomputation per commit");
  if (!film().pars.is_valid) state.SkipWithError("film solve failed");
}
BENCHMARK(BM_data_commit)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_data_commit_window_alone(benchmark::State& state) {
  EditQuant* f = GaAs_a_in_front();
  app().quitting = true;
  commits(state, f, false);
  app().quitting = false;
}
BENCHMARK(BM_data_commit_window_alone)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::run(argc, argv, bench::set_up_GaInAs_on_InP); }
