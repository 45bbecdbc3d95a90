// The sweep table on disk: the whole table or nothing, an old file kept whole on
// any failure, and progress calls by the clock on the calling thread.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

#include "export/sweep_file.h"
#include "../file_test_util.h"
#include "solver/par_set.h"

namespace {

using namespace std::chrono_literals;

// GaAs to InAs in composition mode, x and Eg ticked, with a header.
sweep::table golden_table(int nsteps) {
  fpar_set pi, pf;
  pi.set(0, 1, 1, 0);
  pf.set(0, 0, 1, 0);
  sweep::table t;
  t.set_ends(pi, pf);
  t.nsteps = static_cast<std::uint16_t>(nsteps);
  t.ticked[1] = t.ticked[10] = true;
  t.a_sub = a_sub();
  return t;
}

// Every column of a long sweep: far more bytes than a small file system holds.
sweep::table large_table() {
  sweep::table t = golden_table(2000);
  for (bool& b : t.ticked) b = true;
  return t;
}

using filetest::contents;
using filetest::entries;
using filetest::put;

// A failed write into dir: false with the system's reason for `error`, the
// old out.txt whole, no new file (not even a temporary one).
void expect_failure_keeps_old_file(const QString& dir, int error) {
  const QByteArray old = "an old table\n";
  put(dir + "/out.txt", old);
  QString reason;
  EXPECT_FALSE(write_sweep_file(dir + "/out.txt", large_table(), &reason));
  EXPECT_EQ(reason, qt_error_string(error));
  EXPECT_EQ(contents(dir + "/out.txt"), old);
  reason.clear();
  EXPECT_FALSE(write_sweep_file(dir + "/new.txt", large_table(), &reason));
  EXPECT_EQ(reason, qt_error_string(error));
  EXPECT_EQ(entries(dir), QStringList{"out.txt"});
}

}  // namespace

TEST(SweepFile, WritesTheTableOverAnOldFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("out.txt");
  put(path, QByteArray(10000, 'o'));  // longer than the table: nothing of it may stay
  ASSERT_TRUE(write_sweep_file(path, golden_table(5)));
  EXPECT_EQ(contents(path),
            "x\tEg (eV)\n1.00000\t1.42400\n0.80000\t1.13736\n0.60000\t0.88724\n"
            "0.40000\t0.67364\n0.20000\t0.49656\n0.00000\t0.35600\n");
  EXPECT_EQ(entries(dir.path()), QStringList{"out.txt"});
}

TEST(SweepFile, PathThatCannotBeWrittenLeavesNothing) {
  QTemporaryDir dir;
  put(dir.filePath("a_file"), "x");
  QDir(dir.path()).mkdir("a_folder");
  struct tc {
    const char* name;
    const char* path;
    int error;  // the errno whose text is the reason; 0: any text
  };
  const tc cases[] = {
      {"folder that does not exist", "missing/out.txt", ENOENT},
      {"name of a folder", "a_folder", 0},
      {"folder that is a file", "a_file/out.txt", ENOTDIR},
      {"no name at all", "", 0},
  };
  const QStringList before = entries(dir.path());
  for (const tc& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = *c.path ? dir.filePath(c.path) : QString();
    QString reason;
    EXPECT_FALSE(write_sweep_file(path, golden_table(5), &reason));
    if (c.error)
      EXPECT_EQ(reason, qt_error_string(c.error));
    else
      EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(entries(dir.path()), before);
    EXPECT_TRUE(entries(dir.filePath("a_folder")).isEmpty());
  }
  EXPECT_EQ(contents(dir.filePath("a_file")), "x");
}

TEST(SweepFile, FullFileSystemKeepsTheOldFile) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
  QTemporaryDir dir;
  const std::string where = dir.path().toStdString();
  if (mount("tmpfs", where.c_str(), "tmpfs", 0, "size=16k") != 0) GTEST_SKIP() << "tmpfs cannot be mounted here";
  struct unmount {
    std::string where;
    ~unmount() { umount(where.c_str()); }
  } guard{where};
  expect_failure_keeps_old_file(dir.path(), ENOSPC);
}

TEST(SweepFile, FileSizeLimitKeepsTheOldFile) {
  // The same failure without root: the process may write no file beyond 16 KiB.
  QTemporaryDir dir;
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);  // a failed write instead of a signal
  rlimit small = saved;
  small.rlim_cur = 16 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  expect_failure_keeps_old_file(dir.path(), EFBIG);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old_handler);
}

TEST(SweepFile, ProgressRunsOnTheCallingThread) {
  QTemporaryDir dir;
  const auto caller = std::this_thread::get_id();
  int calls = 0;
  ASSERT_TRUE(write_sweep_file(
      dir.filePath("out.txt"), large_table(), nullptr,
      [&] {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        ++calls;
      },
      4, 0ms));
  EXPECT_GT(calls, 0);
}

TEST(SweepFile, ProgressThrottleGoesByTheClock) {
  const progress_throttle::clock::time_point t0{};
  progress_throttle th(200ms, t0);
  struct step {
    const char* name;
    std::chrono::milliseconds at;
    bool due;
  };
  const step steps[] = {
      {"at the start", 0ms, false},   {"before one interval", 199ms, false}, {"after one interval", 200ms, true},
      {"right after a call", 250ms, false}, {"an interval after the call", 400ms, true},
      {"long after", 5000ms, true},    {"clock standing still", 5000ms, false},
  };
  for (const step& s : steps) EXPECT_EQ(th.due(t0 + s.at), s.due) << s.name;
}
