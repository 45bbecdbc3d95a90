#include "export/append_window.h"

#include <QHeaderView>
#include <QStyle>
#include <QTreeWidget>
#include <algorithm>

#include "app/App.h"

namespace {

// The list whose two columns share its viewport 60 % / 40 %, whatever
// width the viewport has (the vertical scroll bar takes its part when shown).
class quantity_list : public QTreeWidget {
 public:
  using QTreeWidget::QTreeWidget;

 protected:
  // Called for every resize of the viewport.
  void resizeEvent(QResizeEvent* e) override {
    QTreeWidget::resizeEvent(e);
    const int view = viewport()->width();
    const int names = (view * 60 + 50) / 100;
    header()->resizeSection(0, names);
    header()->resizeSection(1, view - names);
  }
};

// Automatic row height: the taller of a tick box and a line of text, and the
// style's spacing between two rows of controls, so that neither the boxes
// nor the descenders of one row touch the next.
int row_height(const QTreeWidget* box) {
  const QStyle* st = box->style();
  const int content = std::max(st->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, box), box->fontMetrics().height());
  int spacing = st->pixelMetric(QStyle::PM_LayoutVerticalSpacing, nullptr, box);
  if (spacing < 0) spacing = st->layoutSpacing(QSizePolicy::CheckBox, QSizePolicy::CheckBox, Qt::Vertical, nullptr, box);
  return content + std::max(spacing, 0);
}

}  // namespace

append_win& append() { return single_window<append_win>(); }

append_win::append_win() : cWindow("Append", content_size) {
  box = new quantity_list(content());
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
  h->setStretchLastSection(false);  // the list sets both widths
  box->setUniformRowHeights(true);
  const int height = row_height(box);
  static const char* const names[14] = {"w",  "x",   "y",   "z",       "xAl",       "xGa",    "xIn",
                                        "yP", "yAs", "ySb", "Eg (eV)", "wvln (nm)", "a (nm)", "f (%)"};
  for (const char* name : names) {
    auto* item = new QTreeWidgetItem(box);
    item->setText(0, name);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(1, Qt::Unchecked);
    item->setSizeHint(0, QSize(0, height));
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
