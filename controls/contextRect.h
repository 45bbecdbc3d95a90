#pragma once
// contextRect: a framed group box marking the part of a window in which the
// window's own contextual menu applies.

#include <QGroupBox>
#include <cstdint>

class contextRect : public QGroupBox {
  Q_OBJECT
 public:
  explicit contextRect(QWidget* parent = nullptr);

  // True exactly when Left < x < Left + Width and Top < y < Top + Height:
  // strictly inside, a point on an edge line is outside (QRect::contains is
  // not strict). The point is in the coordinates of the top-level window
  // (QWidget::window()) that holds the area, as its contextMenuEvent reports
  // them; the frame is converted to them, since the area may lie inside an
  // embedded container.
  bool Is_in(std::int64_t x, std::int64_t y) const;
};
