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

// Starts `program` with the address in a session of its own, as a detached
// start would (Ctrl+C and the hang-up of the program's terminal do not reach
// it, and the program's end does not end it), and watches for its end
// without waiting for it: an exit status other than 0 calls `failed`.
bool start_watched(const QString& program, const QUrl& url, std::function<void()> failed) {
  QByteArray prog = QFile::encodeName(program);
  QByteArray address = url.toEncoded();
  char* argv[] = {prog.data(), address.data(), nullptr};

  posix_spawnattr_t attr;
  if (posix_spawnattr_init(&attr) != 0) return false;
  // The opener gets the signals' defaults that this program changed (a
  // file-size limit is ignored here), and no blocked signals.
  sigset_t defaults, none;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGXFSZ);
  sigaddset(&defaults, SIGPIPE);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSID);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, prog.constData(), nullptr, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) return false;

  // A process descriptor becomes readable when the opener ends. Without one
  // (an old kernel) the start is all that can be known.
  const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  if (pidfd < 0) return true;
  auto* watch = new QSocketNotifier(pidfd, QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(watch, &QSocketNotifier::activated, watch, [watch, pid, pidfd, failed = std::move(failed)] {
    int status = 0;
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == 0) return;
    watch->setEnabled(false);
    watch->deleteLater();
    ::close(pidfd);
    if (r == pid && WIFEXITED(status) && WEXITSTATUS(status) != 0 && failed) failed();
  });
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
  if (g_screen_size.isValid()) return g_screen_size;
  if (const QScreen* s = QGuiApplication::primaryScreen()) return s->size();
  return QSize(1024, 768);
}

void set_data_folder(const QString& path) { g_data_folder = path; }

QString data_folder() {
  if (!g_data_folder.isEmpty()) return g_data_folder;
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

}  // namespace platform
