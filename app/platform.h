#pragma once
// The platform services the windows use, behind seams that tests replace:
// opening an address in the browser, the save-file dialog, the warning window,
// the main screen's size and the application-data folder. The real ones are
// the defaults.

#include <QSize>
#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

namespace platform {

// Starts an opener (the desktop's, which hands the address to the browser)
// and answers whether it could be started. An opener that starts and later
// ends with an error (an exit status other than 0, or a signal) calls
// `failed`, once, from the event loop; one that keeps running (the browser it
// started) is neither waited for nor ended.
using url_opener = std::function<bool(const QUrl&, std::function<void()> failed)>;
using save_dialog = std::function<QString(QWidget* parent, const QString& default_name, const QString& filter)>;

void set_url_opener(url_opener f);  // empty restores the default
bool open_url(const QUrl& url, std::function<void()> failed);

void set_save_dialog(save_dialog f);  // empty restores the default
// Returns the chosen path, or an empty string when the user cancelled.
QString get_save_file_name(QWidget* parent, const QString& default_name, const QString& filter);

using warner = std::function<void(QWidget* window, const QString& text)>;
void set_warning(warner f);  // empty restores the default
// A failure the user must know of: a warning window with the text, in front
// of the window that asked; returns once the user has closed it.
void warn(QWidget* window, const QString& text);

// A failure that leaves the user a choice: a warning in front of the window
// with "Cancel" (the default, and Escape) and `go_on`; answers whether the
// user chose `go_on`.
using chooser = std::function<bool(QWidget* window, const QString& text, const QString& go_on)>;
void set_choice(chooser f);  // empty restores the default
bool choose(QWidget* window, const QString& text, const QString& go_on);

void set_main_screen_size(QSize s);  // an invalid size restores the default
QSize main_screen_size();

void set_data_folder(const QString& path);  // empty restores the default
QString data_folder();

}  // namespace platform
