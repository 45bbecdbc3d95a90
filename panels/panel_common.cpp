#include "panels/panel_common.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

namespace panels {

namespace {
menu_chooser& chooser() {
  static menu_chooser c;
  return c;
}
}  // namespace

QLabel* make_label(QWidget* parent, const QString& text, const QRect& geometry) {
  auto* l = new QLabel(text, parent);
  QFont f = l->font();
  f.setPointSize(9);
  l->setFont(f);
  l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  QPalette pal = l->palette();
  pal.setColor(QPalette::WindowText, Qt::black);
  l->setPalette(pal);
  l->setGeometry(geometry);
  return l;
}

QString run_menu(QWidget* parent, const QStringList& entries, QPoint at) {
  if (entries.isEmpty()) return {};
  if (chooser()) return chooser()(entries);
  QMenu menu(parent);
  for (int i = 0; i < entries.size(); ++i) {
    if (entries[i] == "-") {
      menu.addSeparator();
    } else {
      // The entry is handed back by its place, not by the action's text,
      // which a platform theme may decorate with an accelerator.
      menu.addAction(entries[i])->setData(i);
    }
  }
  const QAction* chosen = menu.exec(at);
  if (!chosen) return {};
  const int i = chosen->data().toInt();
  return (i >= 0 && i < entries.size()) ? entries[i] : QString();
}

void set_menu_chooser(menu_chooser c) { chooser() = std::move(c); }

}  // namespace panels
