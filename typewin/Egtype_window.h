#pragma once
// The Type window: the eight boundary compositions of the indirect-gap
// region, from the band-gap-type store Egtype_store(), edited live.
//
// Row i shows one component of boundary x_bound[i] (w for rows 0-1, x for
// rows 2-5, y for rows 6-7). The focused field's text goes into the store at
// every change the user makes; a commit (leaving the field, Tab, Return)
// makes the layer windows solve again and redraw, in this order:
// substrate solve, film solve, substrate draw, film draw. The store is the
// core's; the window keeps only which row is being edited.

#include <QString>
#include <cstdint>

#include "app/cWindow.h"

class EditQuant;
class QLabel;
struct Egtype_block;

class Egtype_win : public cWindow {
  Q_OBJECT
 public:
  static constexpr QSize content_size{279, 380};

  Egtype_win();
  ~Egtype_win() override;

  // Row whose field has the keyboard focus; -1 none.
  std::int64_t focused_index = -1;

  // ---- controls; an index outside 0..7 gives null ----
  // Label by its own index, which is not its row (row 0 has label 2).
  QLabel* label_static(int index) const;
  EditQuant* value_edit(int index) const;
  QLabel* StaticText1() const { return heading_; }

  // ---- handlers ----
  void value_edit_LostFocus(EditQuant* field);
  // True: the key is consumed.
  bool value_edit_KeyDown(EditQuant* field, int code);
  void value_edit_GotFocus(EditQuant* field);
  void value_edit_TextChange(EditQuant* field);
  void Event_Activate();
  // A key that reached the window itself (no field focused). Always false.
  bool Event_KeyDown(int code);
  // A press on the window's background. Always false.
  bool Event_MouseDown(int x, int y, bool contextual);

  // Stores the leading number of `text` into the component that row `index`
  // edits; any other index changes nothing.
  void get_value(std::int64_t index, const QString& text);
  // Shows every row's component, the focused row with the focused decimals.
  void set_values();

  // The eight boundaries from the block, then the window block applied at
  // once (a window stored visible is shown while the file is read).
  void read(const Egtype_block& b);
  void write(Egtype_block& b) const;
  // Factory boundaries; placed hidden at the base offsets.
  void make();

 protected:
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  int row_of(const EditQuant* field) const;
  void recompute();

  QLabel* label_static_[8]{};
  EditQuant* value_edit_[8]{};
  QLabel* heading_ = nullptr;
};

// The one Type window, created on first use.
Egtype_win& Egtype_window();
// Whether the Type window exists now (a query that creates nothing).
bool Egtype_window_exists();
