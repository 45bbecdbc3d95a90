/*
 * Paints the strip from box pictures made once at construction and feeds left-button events to the
 * inherited drag logic. A press that takes a marker sets dragging_, which gates the moves and
 * release that follow. The logic shifts the markers and calls draw(), which only schedules a
 * repaint.
 */
#include "controls/Selector.h"

#include <QMouseEvent>
#include <QPainter>

#include "app/Prefs.h"

namespace {

QImage make_picture(int w, int h, QColor fill, bool outline) {
  // A size below 1 becomes 1, since QPainter cannot paint on a null image.
  QImage img(w > 0 ? w : 1, h > 0 ? h : 1, QImage::Format_ARGB32);
  img.fill(fill);  // wholly opaque
  if (outline) {
    QPainter p(&img);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    // A 1-pixel pen covers one pixel more than the given size: 19 x 27 outlines a 20 x 28 box.
    p.drawRect(0, 0, img.width() - 1, img.height() - 1);
  }
  return img;
}

}  // namespace

Selector::Selector(QWidget* parent, int width, int height) : QWidget(parent) {
  // Must precede Open(), which derives the picture and marker sizes from width() and height().
  setFixedSize(width, height);
  setFocusPolicy(Qt::NoFocus);
  // Qt then skips erasing the background, so paintEvent must fill the whole strip itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  Open();
}

void Selector::Open() {
  const int w = box_width(), h = box_height();
  sPic = make_picture(w, h, QColor(0, 0, 255), true);
  sPicDisabled = make_picture(w, h, QColor(191, 191, 255), false);
  sRevPic = make_picture(w, h, QColor(255, 255, 255), true);
  sRevPicDisabled = make_picture(w, h, QColor(255, 255, 255), false);
  open_markers();
}

bool Selector::reversed() const { return Prefs().revers_cont; }

void Selector::draw() { update(); }

void Selector::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const bool rev = reversed(), on = isEnabled();
  QColor ground(255, 255, 255);
  if (rev) ground = on ? QColor(0, 0, 255) : QColor(191, 191, 255);
  p.fillRect(0, 0, width(), height(), ground);
  const QImage& pic = rev ? (on ? sRevPic : sRevPicDisabled) : (on ? sPic : sPicDisabled);
  const int n = active_count();
  for (int k = 0; k < n; ++k) p.drawImage(2, marker[k].ypos, pic);
  if (on && !rev) {
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, width() - 1, height() - 1);
  }
}

void Selector::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) {
    e->ignore();
    return;
  }
  const QPoint pt = e->position().toPoint();
  dragging_ = MouseDown(pt.x(), pt.y());
  e->accept();
}

void Selector::mouseMoveEvent(QMouseEvent* e) {
  // Qt sends the moves to the pressed widget even after a press that took no
  // marker; only a taken marker is dragged.
  if (!dragging_ || !(e->buttons() & Qt::LeftButton)) return;
  const QPoint pt = e->position().toPoint();
  MouseDrag(pt.x(), pt.y());
}

void Selector::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !dragging_) return;
  // Cleared before MouseUp, so its callbacks already see dragging() as false.
  dragging_ = false;
  const QPoint pt = e->position().toPoint();
  MouseUp(pt.x(), pt.y());
}
