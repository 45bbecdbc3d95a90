#include "export/append_window.h"

#include <QHeaderView>
#include <QStyle>
#include <QTreeWidget>

#include "app/App.h"

append_win& append() { return single_window<append_win>(); }

append_win::append_win() : cWindow("Append", content_size) {
  box = new QTreeWidget(content());
  box->setGeometry(20, 14, 232, 264);
  box->setColumnCount(2);
  box->setHeaderLabels({"quantity", "append"});
  box->setRootIsDecorated(false);
  box->setItemsExpandable(false);
  box->setSortingEnabled(false);
  box->setDragEnabled(false);
  box->setSelectionMode(QAbstractItemView::SingleSelection);
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  QHeaderView* h = box->header();
  h->setSectionsMovable(false);
  h->setSectionResizeMode(QHeaderView::Fixed);
  h->setStretchLastSection(true);
  // 60 % of the list's width for the names, the rest for the boxes.
  const int inner = box->width() - 2 * box->frameWidth() - box->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  h->resizeSection(0, inner * 60 / 100);
  static const char* const names[14] = {"w",  "x",   "y",   "z",       "xAl",       "xGa",    "xIn",
                                        "yP", "yAs", "ySb", "Eg (eV)", "wvln (nm)", "a (nm)", "f (%)"};
  for (const char* name : names) {
    auto* item = new QTreeWidgetItem(box);
    item->setText(0, name);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(1, Qt::Unchecked);
  }
}

append_win::~append_win() = default;

bool append_win::get_checkbox_state(int i) const {
  const QTreeWidgetItem* item = (i >= 0 && i < 14) ? box->topLevelItem(i) : nullptr;
  return item && item->checkState(1) == Qt::Checked;
}

void append_win::set_checkbox_state(int i, bool b) {
  if (QTreeWidgetItem* item = (i >= 0 && i < 14) ? box->topLevelItem(i) : nullptr)
    item->setCheckState(1, b ? Qt::Checked : Qt::Unchecked);
}

void append_win::read(const append_block& b) {
  for (int i = 0; i < 14; ++i) set_checkbox_state(i, b.ticked[i]);
  read_window(b.window, vis);
}

void append_win::write(append_block& b) const {
  for (int i = 0; i < 14; ++i) b.ticked[i] = get_checkbox_state(i);
  write_window(b.window);
}

void append_win::make() {
  for (int i = 0; i < 14; ++i) set_checkbox_state(i, false);
}
