/*
 * Hit-tests a point against the group box, mapping its parent-relative pos() to the window so
 * nested boxes compare correctly.
 */
#include "controls/contextRect.h"

contextRect::contextRect(QWidget* parent) : QGroupBox(parent) {}

bool contextRect::Is_in(std::int64_t x, std::int64_t y) const {
  QPoint tl = pos();
  if (QWidget* p = parentWidget()) {
    if (QWidget* w = window(); w && w != this) tl = p->mapTo(w, tl);
  }
  const std::int64_t left = tl.x(), top = tl.y();
  return left < x && x < left + width() && top < y && y < top + height();
}
