#include "app/atomic_file.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Where QSaveFile may write for `path`: the path itself when it is no link,
// the regular file that a link leads to; empty for a link that leads to
// anything else or nowhere.
QString write_target(const QString& path) {
  struct stat st{};
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  const QString target = QFileInfo(path).canonicalFilePath();  // empty when dangling or a loop
  if (target.isEmpty() || ::stat(QFile::encodeName(target).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  return target;
}

// A name beside `path` (in the same folder, so a rename can move it there)
// that nothing holds yet; empty when none was found.
QString fresh_name_beside(const QString& path) {
  const QFileInfo fi(path);
  for (int tries = 0; tries < 16; ++tries) {
    const QString name = fi.absolutePath() + "/." + fi.fileName() + "." +
                         QString::number(QRandomGenerator::system()->generate64(), 36);
    struct stat st{};
    if (::lstat(QFile::encodeName(name).constData(), &st) != 0 && errno == ENOENT) return name;
  }
  return {};
}

}  // namespace

standing what_stands(const QString& path) {
  struct stat st{};
  const QByteArray name = QFile::encodeName(path);
  if (::lstat(name.constData(), &st) != 0) return errno == ENOENT || errno == ENOTDIR ? standing::nothing : standing::other;
  if (S_ISDIR(st.st_mode)) return standing::folder;
  // A link counts as what it leads to only where that is a regular file: the
  // one case in which the write goes through it.
  if (S_ISLNK(st.st_mode) && !write_target(path).isEmpty()) return standing::file;
  return S_ISREG(st.st_mode) ? standing::file : standing::other;
}

atomic_file::atomic_file(const QString& path) : path_(path), file_(path) {}

atomic_file::~atomic_file() { cancel(); }

bool atomic_file::open() {
  QString target = write_target(path_);
  staged_.clear();
  if (target.isEmpty()) target = staged_ = fresh_name_beside(path_);
  file_.setFileName(target);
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
  if (!file_.commit()) {
    note_error(file_.errorString());
    return false;
  }
  // The new file takes the link's own place; what the link led to is untouched.
  if (!staged_.isEmpty() && ::rename(QFile::encodeName(staged_).constData(), QFile::encodeName(path_).constData()) != 0) {
    note_error(qt_error_string(errno));
    ::unlink(QFile::encodeName(staged_).constData());
    return false;
  }
  return true;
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
