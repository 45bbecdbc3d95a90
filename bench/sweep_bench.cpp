// The largest sweep export: GaInAsP on InP, w = 0, z = 0, mismatch 0 % and the
// wavelength swept 1300 -> 1600 nm, all fourteen columns, written to a file
// through the same writer as the Export button (synced to disk before it
// replaces the old file).
//
// Args: steps (points - 1), threads (0 one per core, 8 the target machine's
// cores, 1 the calling thread alone). Counters: points/s, and maxrss_MiB, the peak resident memory of
// the process so far; run one case per process to read it for that case alone:
//
//   build/bench/sweep_bench --benchmark_filter='steps:65535/threads:0' --benchmark_repetitions=5
//   build/bench/sweep_bench --benchmark_filter='steps:999/threads:0' --benchmark_repetitions=5
//
// On a shared machine the threaded figure follows the load of the other cores:
// read the "min" row and say how loaded the machine was.

#include <QTemporaryDir>
#include <algorithm>
#include <vector>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "export/sweep_file.h"
#include "solver/par_set.h"

namespace {

constexpr std::int8_t fList[4] = {0, 3, 4, 5};
constexpr std::int8_t fMode[6] = {0, 0, 0, 0, 1, 1};

// An end point as the Export window solves it: from a new set, for its wavelength.
fpar_set end_point(double wvln) {
  fpar_set p;
  const double v[6] = {0, 0, 0, 0, wvln, 0};
  std::int8_t si = 4;
  bool restricted = false;
  p.solve(fList, v, fMode, si, restricted);
  p.f = 100 * (1 - a_sub() / p.a);
  return p;
}

void BM_sweep_file(benchmark::State& state) {
  const par_set saved = substrate_pars();
  substrate_pars().set(0, 0, 0, 0);  // InP

  sweep::table t;
  std::copy(fList, fList + 4, t.fList);
  std::copy(fMode, fMode + 6, t.fMode);
  t.solve_index = 4;
  t.nsteps = static_cast<std::uint16_t>(state.range(0));
  t.header = true;
  std::fill(std::begin(t.ticked), std::end(t.ticked), true);
  t.set_ends(end_point(1300), end_point(1600));
  t.a_sub = a_sub();
  const unsigned threads = static_cast<unsigned>(state.range(1));

  QTemporaryDir dir;
  const QString path = dir.filePath("out.txt");
  bool ok = true;
  for (auto _ : state) ok = write_sweep_file(path, t, nullptr, {}, threads) && ok;

  const double points = static_cast<double>(t.nsteps) + 1;
  state.counters["points/s"] =
      benchmark::Counter(points * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  state.counters["maxrss_MiB"] = static_cast<double>(ru.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
  if (!ok) state.SkipWithError("the file was not written");
  substrate_pars() = saved;
}

double fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

}  // namespace

BENCHMARK(BM_sweep_file)
    ->ArgNames({"steps", "threads"})
    ->Args({65535, 0})
    ->Args({65535, 8})
    ->Args({65535, 1})
    ->Args({999, 0})
    ->Args({999, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->ComputeStatistics("min", fastest);

BENCHMARK_MAIN();
