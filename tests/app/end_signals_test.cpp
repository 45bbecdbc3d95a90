// A request from outside to end the program (SIGTERM, SIGHUP, SIGINT) is the
// Quit command, run from the event loop; a file-size limit ends nothing.
// (The real program, a modal dialog and the file-size limit: tests/smoke/signals_smoke.sh.)

#include <QTest>
#include <csignal>
#include <sys/stat.h>

#include "app/Prefs.h"
#include "app/end_signals.h"
#include "app_test_util.h"

namespace {

// Puts back the dispositions of the signals the tests change.
struct signal_guard {
  static constexpr int sigs[] = {SIGTERM, SIGHUP, SIGINT, SIGXFSZ};
  struct sigaction saved[4]{};
  signal_guard() {
    for (int i = 0; i < 4; ++i) ::sigaction(sigs[i], nullptr, &saved[i]);
  }
  ~signal_guard() {
    for (int i = 0; i < 4; ++i) ::sigaction(sigs[i], &saved[i], nullptr);
  }
};

void (*handler_of(int sig))(int) {
  struct sigaction sa{};
  ::sigaction(sig, nullptr, &sa);
  return sa.sa_handler;
}

ino_t inode(const QString& path) {
  struct stat st{};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

}  // namespace

using end_signals_test = apptest::app_fixture;

TEST_F(end_signals_test, a_request_to_end_saves_as_quit_does_once_the_event_loop_runs) {
  signal_guard guard;
  end_signals::install();
  const QString path = dir.path() + "/Quennet_Data";
  const struct {
    const char* what;
    int sig;
    char digits;
  } requests[] = {{"SIGTERM", SIGTERM, 6}, {"SIGHUP", SIGHUP, 7}, {"SIGINT", SIGINT, 2}};
  for (const auto& r : requests) {
    SCOPED_TRACE(r.what);
    restart();
    Prefs().get_value(0, QString::number(r.digits));  // dig_comp
    const ino_t before = inode(path);
    // As during start-up: the request waits until the event loop listens.
    ASSERT_EQ(::raise(r.sig), 0);
    QTest::qWait(20);
    EXPECT_FALSE(app().quitting);
    EXPECT_EQ(inode(path), before) << "nothing written from the signal handler";
    end_signals::listen();
    EXPECT_TRUE(QTest::qWaitFor([] { return app().quitting; }, 2000)) << "Quit ran";
    EXPECT_EQ(bytes()[5], r.digits) << "the edit is saved";

    // A second request while quitting writes nothing more.
    const ino_t saved = inode(path);
    ASSERT_EQ(::raise(SIGTERM), 0);
    QTest::qWait(50);
    EXPECT_EQ(inode(path), saved);
  }
}

TEST_F(end_signals_test, a_signal_ignored_at_start_stays_ignored_and_a_file_size_limit_is_ignored) {
  signal_guard guard;
  // nohup ignores SIGHUP; a script's background job ignores SIGINT.
  std::signal(SIGHUP, SIG_IGN);
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGXFSZ, SIG_DFL);
  end_signals::install();
  EXPECT_EQ(handler_of(SIGHUP), SIG_IGN);
  EXPECT_NE(handler_of(SIGINT), SIG_DFL);
  EXPECT_NE(handler_of(SIGINT), SIG_IGN);
  EXPECT_EQ(handler_of(SIGXFSZ), SIG_IGN) << "a write over the limit fails with EFBIG instead";
}
