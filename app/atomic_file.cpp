#include "app/atomic_file.h"

#include <cerrno>
#include <unistd.h>

atomic_file::atomic_file(const QString& path) : file_(path) {}

atomic_file::~atomic_file() { cancel(); }

bool atomic_file::open() {
  // Unbuffered: a buffered write reports success and its failure would only
  // surface at the flush, after which QSaveFile would still rename.
  errno = 0;
  open_ = file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
  failed_ = !open_;
  // QSaveFile words some refusals itself ("Existing file ... is not
  // writable"); the system's reason is the errno of the call that failed.
  if (failed_) note_error(errno != 0 ? qt_error_string(errno) : file_.errorString());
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
      note_error(file_.errorString());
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
    // A failed write has its reason already; else the flush's, else the sync's.
    note_error(file_.error() != QFileDevice::NoError ? file_.errorString() : qt_error_string(errno));
    cancel();
    return false;
  }
  open_ = false;
  if (file_.commit()) return true;
  note_error(file_.errorString());
  return false;
}

void atomic_file::note_error(const QString& reason) {
  if (error_.isEmpty()) error_ = reason;
}

void atomic_file::cancel() {
  if (!open_) return;
  file_.cancelWriting();
  file_.commit();  // with the writing cancelled this only removes the temporary file
  open_ = false;
}
