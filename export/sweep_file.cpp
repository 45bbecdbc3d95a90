/*
 * Streams a sweep table chunk by chunk into a temporary file and commits it only once the whole
 * table is written.
 */
#include "export/sweep_file.h"

#include "app/atomic_file.h"

bool write_sweep_file(const QString& path, const sweep::table& t, QString* reason,
                      const std::function<void()>& progress, unsigned threads,
                      progress_throttle::clock::duration progress_every) {
  atomic_file file(path);
  const auto failed = [&] {
    if (reason) *reason = file.error_string();
    return false;
  };
  if (!file.open()) return failed();
  // The interval starts counting here, so with the default 200 ms a table written in 150 ms
  // reports no progress at all.
  progress_throttle throttle(progress_every, progress_throttle::clock::now());
  const bool written = sweep::write(
      t,
      [&](std::string_view chunk) {
        if (!file.write(chunk)) return false;
        if (progress && throttle.due(progress_throttle::clock::now())) progress();
        return true;
      },
      threads);
  // Without a commit the destructor drops the temporary file.
  return (written && file.commit()) || failed();
}
