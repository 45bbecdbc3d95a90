#pragma once
// Writes a sweep table to a file, whole or not at all, through atomic_file:
// after a failure to create, write, flush, sync or replace, no new file is left
// and an old file of that name is as it was.
//
//   QString why;
//   bool ok = write_sweep_file(path, table, &why, [&] { ProgressBar1->repaint(); });
//   if (!ok) ...  // tell the user why nothing was written

#include <QString>
#include <chrono>
#include <functional>

#include "solver/sweep.h"

// Lets a periodic action through at most once per interval, by a clock.
class progress_throttle {
 public:
  using clock = std::chrono::steady_clock;
  progress_throttle(clock::duration interval, clock::time_point start) : interval_(interval), last_(start) {}
  // True when an interval has passed since start or since the last true.
  bool due(clock::time_point now) {
    if (now - last_ < interval_) return false;
    last_ = now;
    return true;
  }

 private:
  clock::duration interval_;
  clock::time_point last_;
};

// How often the progress callback may run while a table is written.
inline constexpr std::chrono::milliseconds sweep_progress_interval{200};

// Writes table t to path (replacing a file of that name) and returns true only
// when every byte reached the disk and the file took the old one's place.
// On a failure, *reason (when given) gets the system's reason for it.
// progress, when set, is called on this thread at most once per
// progress_every while the table is written; threads as in sweep::write.
bool write_sweep_file(const QString& path, const sweep::table& t, QString* reason = nullptr,
                      const std::function<void()>& progress = {}, unsigned threads = 0,
                      progress_throttle::clock::duration progress_every = sweep_progress_interval);
