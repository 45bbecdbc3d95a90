#pragma once
// Selector: the target selector strip beside the six rows of a target editor
// (24 x 182). The widget draws the markers and turns the left button's press,
// moves and release into the drag logic of selector_logic; the mode is
// Prefs().revers_cont, read afresh at every operation.
//
// Painting, by state (enabled flag, mode):
//   enabled, normal:    white ground, blue outlined boxes, black frame last
//   enabled, reversed:  blue ground, white outlined boxes, no frame
//   disabled, normal:   white ground, pale blue boxes, no frame
//   disabled, reversed: pale blue ground, white boxes, no frame

#include <QImage>
#include <QWidget>

#include "controls/selector_logic.h"

class Selector : public QWidget, public selector_logic {
  Q_OBJECT
 public:
  // The strip's size is fixed here, and the pictures and markers are made at
  // once (not at the first show, which would undo an early set_funcs).
  explicit Selector(QWidget* parent = nullptr, int width = 24, int height = 182);

  QImage sPic, sPicDisabled, sRevPic, sRevPicDisabled;

  void draw() override;

  // Whether the last press took a marker (moves and release are handled only
  // then).
  bool dragging() const { return dragging_; }

 protected:
  bool reversed() const override;
  int strip_width() const override { return width(); }
  int strip_height() const override { return height(); }

  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  void Open();
  bool dragging_ = false;
};
