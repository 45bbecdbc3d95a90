#pragma once
// The platform services the windows use, behind seams that tests replace:
// opening an address in the browser, the save-file dialog, the main screen's
// size and the application-data folder. The real ones are the defaults.

#include <QSize>
#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

namespace platform {

using url_opener = std::function<void(const QUrl&)>;
using save_dialog = std::function<QString(QWidget* parent, const QString& default_name, const QString& filter)>;

void set_url_opener(url_opener f);  // empty restores the default
void open_url(const QUrl& url);

void set_save_dialog(save_dialog f);  // empty restores the default
// Returns the chosen path, or an empty string when the user cancelled.
QString get_save_file_name(QWidget* parent, const QString& default_name, const QString& filter);

void set_main_screen_size(QSize s);  // an invalid size restores the default
QSize main_screen_size();

void set_data_folder(const QString& path);  // empty restores the default
QString data_folder();

}  // namespace platform
