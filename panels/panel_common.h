#pragma once
// Small pieces the film and substrate windows share beside their base class
// (panel_window.h): their labels and the contextual menu runner, which tests
// can replace.

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

class QLabel;
class QWidget;

namespace panels {

// A label of the panels' label pair: system font at size 9, black, left-aligned.
QLabel* make_label(QWidget* parent, const QString& text, const QRect& geometry);

// Shows a contextual menu of `entries` ("-" a separator) at global point `at`
// and gives the chosen entry's text, or an empty text. No entries: no menu.
QString run_menu(QWidget* parent, const QStringList& entries, QPoint at);

// Tests replace the menu's interaction: the chooser sees the entries and
// answers the chosen text. Empty restores the real menu.
using menu_chooser = std::function<QString(const QStringList& entries)>;
void set_menu_chooser(menu_chooser chooser);

}  // namespace panels
