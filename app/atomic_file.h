#pragma once
// atomic_file: writes a whole file or nothing. The bytes go to a temporary
// file beside the target (QSaveFile), unbuffered, so every failed write is
// seen at once; commit() makes sure every byte reached the disk before the
// temporary file replaces the target. After any failure, or without a
// commit, the target stays as it was (an old file whole, no new file).
//
// Symbolic links: a link to a regular file is followed and that file is
// replaced (the link stays, so a file kept elsewhere stays there). A link to
// anything else (a device, a pipe, a folder, nothing: a dangling link or a
// loop) is itself replaced by the new file and its target is never touched:
// no file is ever created where a dangling link points. QSaveFile would follow
// every link, so in that case it writes a fresh name beside the link, which
// then takes the link's place (a process killed between the two renames leaves
// that fresh file, ".name.<random>", beside the link, the link as it was).
//
//   atomic_file f(path);
//   if (!f.open()) ...;                  // cannot be created
//   for (chunk : chunks) if (!f.write(chunk)) break;
//   if (!f.commit()) ...;                // nothing was replaced
//   f.error_string();                    // why: "No space left on device"

#include <QSaveFile>
#include <QString>
#include <string_view>

// What stands at a path, asked before it is written: a failed write leaves
// exactly that, so a warning can say what is unchanged.
enum class standing { nothing, file, folder, other };
standing what_stands(const QString& path);

class atomic_file {
 public:
  explicit atomic_file(const QString& path);
  ~atomic_file();  // cancels an uncommitted file
  atomic_file(const atomic_file&) = delete;
  atomic_file& operator=(const atomic_file&) = delete;

  bool open();
  // False once any write has failed (later writes do nothing).
  bool write(std::string_view bytes);
  bool write(const char* data, qint64 size) { return write(std::string_view(data, static_cast<std::size_t>(size))); }
  // Flushes and syncs, then renames over the target. False (the target
  // untouched) when a write failed, the flush or sync failed, or the rename did.
  bool commit();
  // Drops the temporary file.
  void cancel();
  bool failed() const { return failed_; }
  // The system's reason for the first failure (open, write, flush, sync or
  // rename), as the system words it; empty while nothing has failed.
  QString error_string() const { return error_; }

 private:
  // Keeps the reason of the first failure only: later steps fail because of it.
  void note_error(const QString& reason);

  QString path_;
  QString staged_;  // the fresh name that replaces a link; empty otherwise
  QSaveFile file_;
  bool open_ = false, failed_ = false;
  QString error_;
};
