#include "solver/sweep.h"

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "model/numfmt.h"
#include "solver/par_set.h"

namespace sweep {

void table::set_ends(const fpar_set& initial, const fpar_set& final_point) {
  initial.set_fVals(initial_rows, fMode);
  final_point.set_fVals(final_rows, fMode);
}

namespace {

// Points per chunk: large enough that handing a chunk over costs nothing next to
// its solves, small enough that every core gets work in a sweep of a thousand points.
constexpr std::size_t block_points = 64;

// Blocks formatted ahead of the writer, at most (about 2 MB with every column).
// The slack matters on a busy machine: a worker that the scheduler sets aside for
// a time slice holds up the writer, and the others go on only while the ring has room.
constexpr std::size_t ring_blocks = 256;

struct line_writer {
  const table& t;
  int dec[n_columns];

  explicit line_writer(const table& tab) : t(tab) {
    const decimals& d = t.digits;
    for (int k = 0; k < 10; ++k) dec[k] = d.comp;
    dec[10] = d.Eg;
    dec[11] = d.wvln;
    dec[12] = d.a;
    dec[13] = d.f;
  }

  void header(std::string& out) const {
    bool field = false;
    for (int k = 0; k < n_columns; ++k) {
      if (!t.ticked[k]) continue;
      if (field) out += '\t';
      out += column_names[k];
      field = true;
    }
    out += '\n';
  }

  void point(std::string& out, std::size_t i) const {
    // Step 0 has the single point 0 (0 / 0 would make every row NaN); the last is exactly 1.
    const double s = t.nsteps == 0 ? 0.0 : static_cast<double>(i) / static_cast<double>(t.nsteps);
    double v[6];
    for (int j = 0; j < 6; ++j) v[j] = (t.final_rows[j] - t.initial_rows[j]) * s + t.initial_rows[j];

    // A fresh set for every point: its starting state comes from v alone, so a
    // point's line is the same whichever worker solves it and whatever came before.
    fpar_set p;
    p.get_fVals(v, t.fMode);
    std::int8_t si = t.solve_index;
    bool restricted = false;
    if (!p.solve(t.fList, v, t.fMode, si, restricted)) {
      out += "error\n";
      return;
    }
    p.f = 100 * (1 - t.a_sub / p.a);
    double g[n_columns];
    p.set_gVals(g);

    bool field = false;
    for (int k = 0; k < n_columns; ++k) {
      if (!t.ticked[k]) continue;
      if (field) out += '\t';
      out += format_fixed(g[k], dec[k]);
      field = true;
    }
    if (restricted) {
      if (field) out += "\t*";
      if (si >= 0 && si < 6) out += target_names[si];
    }
    out += '\n';
  }

  void block(std::string& out, std::size_t b, std::size_t points) const {
    out.clear();
    const std::size_t end = std::min(points, (b + 1) * block_points);
    for (std::size_t i = b * block_points; i < end; ++i) point(out, i);
  }
};

// Workers claim blocks in order and format each into its own slot of a ring;
// the calling thread waits for the oldest block, hands it to the sink and frees
// its slot. A worker waits while the ring is full, so memory stays flat.
class pipeline {
 public:
  pipeline(const line_writer& lw, std::size_t points, std::size_t blocks, unsigned workers)
      : lw_(lw), points_(points), blocks_(blocks), slots_(std::min(blocks, ring_blocks)),
        text_(slots_), done_(slots_, false) {
    threads_.reserve(workers);
    for (unsigned n = 0; n < workers; ++n) {
      try {
        threads_.emplace_back([this] { work(); });
      } catch (const std::system_error&) {
        break;  // fewer threads than asked for: the ones started do the work
      }
    }
  }

  ~pipeline() {
    stop();
    for (std::thread& th : threads_) th.join();
  }

  bool started() const { return !threads_.empty(); }

  bool run(const sink& out) {
    for (std::size_t b = 0; b < blocks_; ++b) {
      const std::size_t s = b % slots_;
      {
        std::unique_lock lk(m_);
        ready_.wait(lk, [&] { return done_[s] || failed_; });
        if (failed_) return false;
      }
      // The slot is the writer's until it is freed below.
      if (!out(text_[s])) return false;
      {
        std::lock_guard lk(m_);
        done_[s] = false;
        ++written_;
      }
      free_.notify_all();
    }
    return true;
  }

 private:
  void stop() {
    {
      std::lock_guard lk(m_);
      stopping_ = true;
    }
    free_.notify_all();
  }

  void work() {
    try {
      for (;;) {
        std::size_t b;
        {
          std::unique_lock lk(m_);
          free_.wait(lk, [&] { return stopping_ || next_ >= blocks_ || next_ < written_ + slots_; });
          if (stopping_ || next_ >= blocks_) return;
          b = next_++;
        }
        // Block b's slot held block b - slots, which the writer has taken: it is this worker's now.
        lw_.block(text_[b % slots_], b, points_);
        {
          std::lock_guard lk(m_);
          done_[b % slots_] = true;
        }
        ready_.notify_one();
      }
    } catch (...) {
      // Out of memory: the table cannot be finished; the writer reports the failure.
      {
        std::lock_guard lk(m_);
        failed_ = stopping_ = true;
      }
      ready_.notify_one();
      free_.notify_all();
    }
  }

  const line_writer& lw_;
  const std::size_t points_, blocks_, slots_;
  std::vector<std::string> text_;
  std::vector<bool> done_;  // guarded by m_, like the counters
  std::size_t next_ = 0, written_ = 0;
  bool stopping_ = false, failed_ = false;
  std::mutex m_;
  std::condition_variable ready_, free_;
  std::vector<std::thread> threads_;
};

}  // namespace

bool write(const table& t, const sink& out, unsigned threads) {
  const line_writer lw(t);
  std::string text;
  if (t.header) {
    lw.header(text);
    if (!out(text)) return false;
  }

  const std::size_t points = static_cast<std::size_t>(t.nsteps) + 1;
  const std::size_t blocks = (points + block_points - 1) / block_points;
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  const unsigned workers = static_cast<unsigned>(std::min<std::size_t>(threads, blocks));

  if (workers > 1) {
    pipeline p(lw, points, blocks, workers);
    if (p.started()) return p.run(out);
  }
  for (std::size_t b = 0; b < blocks; ++b) {
    lw.block(text, b, points);
    if (!out(text)) return false;
  }
  return true;
}

}  // namespace sweep
