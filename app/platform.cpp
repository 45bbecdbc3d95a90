/*
 * Each service checks for a replacement at call time and otherwise goes to Qt, so a setter takes
 * effect from the next call on, whatever ran before. The replacements are plain globals without a
 * lock.
 */
#include "app/platform.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QStandardPaths>

namespace platform {
namespace {
url_opener g_opener;
save_dialog g_save_dialog;
warner g_warning;
// Default-constructed as -1 x -1, which isValid() rejects, so the real screen is asked until a
// size is set.
QSize g_screen_size;
QString g_data_folder;
}  // namespace

void set_url_opener(url_opener f) { g_opener = std::move(f); }

bool open_url(const QUrl& url) {
  if (g_opener) return g_opener(url);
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
