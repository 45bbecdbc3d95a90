#include "app/atomic_file.h"

#include <unistd.h>

atomic_file::atomic_file(const QString& path) : file_(path) {}

atomic_file::~atomic_file() { cancel(); }

bool atomic_file::open() {
  // Unbuffered: a buffered write reports success and its failure would only
  // surface at the flush, after which QSaveFile would still rename.
  open_ = file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
  failed_ = !open_;
  return open_;
}

bool atomic_file::write(std::string_view bytes) {
  if (!open_ || failed_) return false;
  const char* p = bytes.data();
  qint64 left = static_cast<qint64>(bytes.size());
  while (left > 0) {
    const qint64 n = file_.write(p, left);
    if (n <= 0) {
      failed_ = true;
      return false;
    }
    p += n;
    left -= n;
  }
  return true;
}

bool atomic_file::commit() {
  if (!open_) return false;
  // Some file systems report a full disk only when the data is flushed or synced.
  if (failed_ || !file_.flush() || file_.error() != QFileDevice::NoError || ::fsync(file_.handle()) != 0) {
    cancel();
    return false;
  }
  open_ = false;
  return file_.commit();
}

void atomic_file::cancel() {
  if (!open_) return;
  file_.cancelWriting();
  file_.commit();  // with the writing cancelled this only removes the temporary file
  open_ = false;
}
