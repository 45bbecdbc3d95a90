#include "panels/panel_common.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>

#include "app/App.h"
#include "app/Prefs.h"
#include "controls/EditQuant.h"
#include "model/data.h"
#include "panels/func_select.h"
#include "solver/par_set.h"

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

int row_colour(int row, const std::int8_t fList[4], int solve_index, bool restricted_solution) {
  if (!is_func(row, fList)) return 0;
  return (row == solve_index && restricted_solution) ? 2 : 1;
}

void show_labels(const par_set& pars, QLabel* const value_static[2]) {
  if (pars.is_valid) {
    value_static[0]->setText(QString::fromStdString(data_store().get_Formula(pars.wxyz, Prefs().dig_comp)));
    value_static[1]->setText(pars.is_indirect ? "indirect" : "");
  } else {
    value_static[0]->setText("invalid");
    value_static[1]->setText("");
  }
}

void choose(QComboBox* popup, int mode) {
  if (popup && mode >= 0 && mode < popup->count()) popup->setCurrentIndex(mode);
}

QString join_fields(const func_select* fs) {
  QStringList lines;
  for (int i = 0; i < 6; ++i) lines << fs->value_edit(i)->text();
  return lines.join(QChar(13));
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
