// Times par_set::solve on typical panel solves and counts the heap allocations
// made inside them (the solver is meant to make none).
//
//   build-*/bench/solver_bench            (Time column: ns per solve)
//
// On a shared machine the figures swing by half or more with the load on the
// neighbouring cores; pin the run to one idle core and repeat. The "min" row of
// the repetitions is the figure least disturbed by the neighbours:
//
//   taskset -c 3 build-*/bench/solver_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
//
// Counters: allocs/solve (operator new calls per solve), ok and restricted
// (the solve's outcome, a check that the case solves as intended).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "solver/par_set.h"

// ---- counting allocator: every global operator new form goes through here ----

namespace {
std::atomic<long long> g_allocs{0};

void* counted_alloc(std::size_t n) {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}

void* counted_aligned(std::size_t n, std::align_val_t al) {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  const std::size_t a = static_cast<std::size_t>(al);
  if (void* p = std::aligned_alloc(a, (n + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) { return counted_alloc(n); }
void* operator new[](std::size_t n) { return counted_alloc(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return counted_alloc(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void* operator new(std::size_t n, std::align_val_t al) { return counted_aligned(n, al); }
void* operator new[](std::size_t n, std::align_val_t al) { return counted_aligned(n, al); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

// ---- cases ----

namespace {

struct solve_case {
  double substrate[4];
  double start[4];
  std::int8_t fList[4];
  std::int8_t fMode[6];
  double fVal[6];
  std::int8_t solve_index;
};

void run(benchmark::State& state, const solve_case& c) {
  const par_set saved = substrate_pars();
  substrate_pars().set(c.substrate[0], c.substrate[1], c.substrate[2], c.substrate[3]);
  fpar_set start;
  start.set(c.start[0], c.start[1], c.start[2], c.start[3]);

  bool ok = false, restricted = false;
  const long long before = g_allocs.load();
  for (auto _ : state) {
    fpar_set p = start;  // every solve starts from the same state
    std::int8_t si = c.solve_index;
    ok = p.solve(c.fList, c.fVal, c.fMode, si, restricted);
    benchmark::DoNotOptimize(p.wxyz.x);
    benchmark::DoNotOptimize(si);
  }
  const long long allocs = g_allocs.load() - before;
  state.counters["allocs/solve"] =
      benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(state.iterations()));
  state.counters["ok"] = ok;
  state.counters["restricted"] = restricted;
  substrate_pars() = saved;
}

constexpr double InP[4] = {0, 0, 0, 0};
constexpr double GaAs[4] = {0, 1, 1, 0};

// Film on InP from the factory GaAs: w = 0, y = 1, z = 0, mismatch 0 %.
const solve_case GaInAs_matched{{InP[0], InP[1], InP[2], InP[3]}, {GaAs[0], GaAs[1], GaAs[2], GaAs[3]},
                                {0, 2, 3, 5}, {0, 0, 0, 0, 0, 1}, {0, 0, 1, 0, 0, 0}, 5};
// GaInAsP on InP at 1300 nm: w = 0, z = 0, wavelength 1300 nm, mismatch 0 %.
const solve_case GaInAsP_1300{{InP[0], InP[1], InP[2], InP[3]}, {GaAs[0], GaAs[1], GaAs[2], GaAs[3]},
                              {0, 3, 4, 5}, {0, 0, 0, 0, 1, 1}, {0, 0, 0, 0, 1300, 0}, -1};
// The same target typed again from the solution it already has (a redisplay).
const solve_case GaInAsP_1300_warm{{InP[0], InP[1], InP[2], InP[3]}, {0, 0.269244, 0.581956, 0},
                                   {0, 3, 4, 5}, {0, 0, 0, 0, 1, 1}, {0, 0, 0, 0, 1300, 0}, 4};
// One step of a wavelength sweep: 1301 nm from the 1300-nm solution (solve index as
// the driver left it). A sweep point costs as much as a cold start: the damping and
// the weights start afresh on every solve, so it too takes ten iterations.
const solve_case GaInAsP_sweep_step{{InP[0], InP[1], InP[2], InP[3]},
                                    {0, 0.26924393230875371, 0.58195550626869241, 0},
                                    {0, 3, 4, 5}, {0, 0, 0, 0, 1, 1}, {0, 0, 0, 0, 1301, 0}, 0};
// Conflict: x = 1, y = 1, z = 0 (AlGaAs) cannot reach 1.0 eV; the gap (weighted least) goes.
const solve_case conflict_drop{{GaAs[0], GaAs[1], GaAs[2], GaAs[3]}, {GaAs[0], GaAs[1], GaAs[2], GaAs[3]},
                               {1, 2, 3, 4}, {0, 0, 0, 0, 0, 0}, {0, 1, 1, 0, 1.0, 0}, 4};
// The factory substrate solving its own composition (start-up).
const solve_case substrate_GaAs{{GaAs[0], GaAs[1], GaAs[2], GaAs[3]}, {GaAs[0], GaAs[1], GaAs[2], GaAs[3]},
                                {0, 1, 2, 3}, {0, 0, 0, 0, 0, 0}, {0, 1, 1, 0, 0, 0}, -1};

void BM_GaInAs_lattice_matched_InP(benchmark::State& s) { run(s, GaInAs_matched); }
void BM_GaInAsP_1300nm_on_InP(benchmark::State& s) { run(s, GaInAsP_1300); }
void BM_GaInAsP_1300nm_warm_start(benchmark::State& s) { run(s, GaInAsP_1300_warm); }
void BM_GaInAsP_sweep_step(benchmark::State& s) { run(s, GaInAsP_sweep_step); }
void BM_conflict_drops_gap_target(benchmark::State& s) { run(s, conflict_drop); }
void BM_factory_substrate_GaAs(benchmark::State& s) { run(s, substrate_GaAs); }

double fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

}  // namespace

BENCHMARK(BM_GaInAs_lattice_matched_InP)->ComputeStatistics("min", fastest);
BENCHMARK(BM_GaInAsP_1300nm_on_InP)->ComputeStatistics("min", fastest);
BENCHMARK(BM_GaInAsP_1300nm_warm_start)->ComputeStatistics("min", fastest);
BENCHMARK(BM_GaInAsP_sweep_step)->ComputeStatistics("min", fastest);
BENCHMARK(BM_conflict_drops_gap_target)->ComputeStatistics("min", fastest);
BENCHMARK(BM_factory_substrate_GaAs)->ComputeStatistics("min", fastest);

BENCHMARK_MAIN();
