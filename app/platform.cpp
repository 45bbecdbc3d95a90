#include "app/platform.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {
namespace {
url_opener g_opener;
save_dialog g_save_dialog;
warner g_warning;
chooser g_choice;
QSize g_screen_size;
QString g_data_folder;

enum class opener_end { running, succeeded, failed };

// Reaps the opener if it has ended; never waits. An end by a signal is a
// failure as much as an exit status other than 0.
opener_end reap(pid_t pid) {
  int status = 0;
  pid_t r;
  do r = ::waitpid(pid, &status, WNOHANG);
  while (r < 0 && errno == EINTR);
  if (r == 0) return opener_end::running;
  // Reaped elsewhere (r < 0): its end is not known, so nothing is said.
  if (r != pid || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) return opener_end::succeeded;
  return opener_end::failed;
}

// A process descriptor becomes readable when the opener ends.
void watch_descriptor(int pidfd, pid_t pid, std::function<void()> failed) {
  auto* watch = new QSocketNotifier(pidfd, QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(watch, &QSocketNotifier::activated, watch, [watch, pid, pidfd, failed = std::move(failed)] {
    const opener_end end = reap(pid);
    if (end == opener_end::running) return;
    // Finished with before `failed` runs its warning's own event loop.
    watch->setEnabled(false);
    watch->deleteLater();
    ::close(pidfd);
    if (end == opener_end::failed && failed) failed();
  });
}

// Without a descriptor (kernels before 5.3, sandboxes that refuse it, no
// descriptor left) the end is looked for now and then: often at first, as an
// opener that fails ends soon, then once a second for one that runs on (the
// browser it started).
void watch_by_polling(pid_t pid, std::function<void()> failed) {
  auto* poll = new QTimer(QCoreApplication::instance());
  poll->setInterval(50);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, pid, failed = std::move(failed)] {
    const opener_end end = reap(pid);
    if (end == opener_end::running) {
      poll->setInterval(std::min(2 * poll->interval(), 1000));
      return;
    }
    poll->stop();
    poll->deleteLater();
    if (end == opener_end::failed && failed) failed();
  });
  poll->start();
}

// Starts `program` with the address in a session of its own, as a detached
// start would (Ctrl+C and the hang-up of the program's terminal do not reach
// it, and the program's end does not end it), and watches for its end
// without waiting for it: an exit status other than 0, or an end by a
// signal, calls `failed`.
bool start_watched(const QString& program, const QUrl& url, std::function<void()> failed) {
  QByteArray prog = QFile::encodeName(program);
  QByteArray address = url.toEncoded();
  char* argv[] = {prog.data(), address.data(), nullptr};

  posix_spawnattr_t attr;
  if (posix_spawnattr_init(&attr) != 0) return false;
  // The opener gets the signals' defaults that this program changed (a
  // file-size limit is ignored here) or inherited (an ignored SIGCHLD would
  // lose the opener's own children's ends), and no blocked signals.
  sigset_t defaults, none;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGXFSZ);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGCHLD);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSID);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, prog.constData(), nullptr, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) return false;

  const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  if (pidfd >= 0)
    watch_descriptor(pidfd, pid, std::move(failed));
  else
    watch_by_polling(pid, std::move(failed));
  return true;
}
}  // namespace

void set_url_opener(url_opener f) { g_opener = std::move(f); }

bool open_url(const QUrl& url, std::function<void()> failed) {
  if (g_opener) return g_opener(url, std::move(failed));
  // The desktop's own opener, which Qt would also take first; without it,
  // Qt's other ways (the BROWSER variable, known browsers) can only say
  // whether they started.
  const QString opener = QStandardPaths::findExecutable("xdg-open");
  if (!opener.isEmpty()) return start_watched(opener, url, std::move(failed));
  return QDesktopServices::openUrl(url);
}

void set_save_dialog(save_dialog f) { g_save_dialog = std::move(f); }

QString get_save_file_name(QWidget* parent, const QString& default_name, const QString& filter) {
  if (g_save_dialog) return g_save_dialog(parent, default_name, filter);
  return QFileDialog::getSaveFileName(parent, QString(), default_name, filter);
}

void set_warning(warner f) { g_warning = std::move(f); }

void warn(QWidget* window, const QString& text) {
  if (g_warning) {
    g_warning(window, text);
    return;
  }
  QMessageBox box(QMessageBox::Warning, "Quennet", text, QMessageBox::Ok, window);
  // The user may need the text elsewhere: the path of a page to open by hand.
  box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // Runs a nested event loop: timers, notifiers and other events are still handled before this
  // returns.
  box.exec();
}

void set_choice(chooser f) { g_choice = std::move(f); }

bool choose(QWidget* window, const QString& text, const QString& go_on) {
  if (g_choice) return g_choice(window, text, go_on);
  QMessageBox box(QMessageBox::Warning, "Quennet", text, QMessageBox::NoButton, window);
  box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // Nothing else may change while the question stands.
  box.setWindowModality(Qt::ApplicationModal);
  QPushButton* go = box.addButton(go_on, QMessageBox::DestructiveRole);
  QPushButton* cancel = box.addButton("Cancel", QMessageBox::RejectRole);
  box.setDefaultButton(cancel);
  box.setEscapeButton(cancel);
  box.exec();
  return box.clickedButton() == go;
}

void set_main_screen_size(QSize s) { g_screen_size = s; }

QSize main_screen_size() {
  // 0 x 0 counts as valid and is returned as it is; only a negative side falls through.
  if (g_screen_size.isValid()) return g_screen_size;
  if (const QScreen* s = QGuiApplication::primaryScreen()) return s->size();
  return QSize(1024, 768);
}

void set_data_folder(const QString& path) { g_data_folder = path; }

QString data_folder() {
  if (!g_data_folder.isEmpty()) return g_data_folder;
  // The generic location has no application name appended, and the folder may not exist yet.
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

}  // namespace platform
