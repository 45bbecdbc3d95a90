#pragma once
// The platform services the windows use, behind seams that tests replace:
// opening an address in the browser, the save-file dialog, the alert, the main
// screen's size and the application-data folder. The real ones are the defaults.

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

using alerter = std::function<void(QWidget* window)>;
void set_alert(alerter f);  // empty restores the default
// The platform's alert for a command that failed: the warning beep, and the
// window's entry in the task bar asks for attention when it is not in front.
void alert(QWidget* window);

void set_main_screen_size(QSize s);  // an invalid size restores the default
QSize main_screen_size();

void set_data_folder(const QString& path);  // empty restores the default
QString data_folder();

}  // namespace platform
