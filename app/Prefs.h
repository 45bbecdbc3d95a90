#pragma once
// The Preferences window and the holder of the display settings: for each of
// six quantities a count of decimals for a field without the focus and one
// for the focused field, and the switch "reverse controls". The other windows
// read these fields each time they show a number.

#include <QSize>
#include <cstdint>

#include "app/cWindow.h"

class EditQuant;
class QCheckBox;
class QLabel;
struct prefs_block;

class Prefs_window : public cWindow {
  Q_OBJECT
 public:
  static constexpr QSize content_size{384, 281};

  Prefs_window();
  ~Prefs_window() override;

  std::int8_t focused_index = 0;  // field that gained the focus last, -1 none
  std::int8_t dig_a = 0, dig_c = 0, dig_comp = 0, dig_Eg = 0, dig_f = 0;
  std::int8_t foc_dig_a = 0, foc_dig_c = 0, foc_dig_comp = 0, foc_dig_Eg = 0, foc_dig_f = 0;
  bool revers_cont = false;
  std::int8_t foc_dig_wvln = 0, dig_wvln = 0;

  EditQuant* value_edit(int i) const { return (i >= 0 && i < 12) ? value_edit_[i] : nullptr; }
  QLabel* label_static(int i) const { return (i >= 0 && i < 9) ? label_static_[i] : nullptr; }
  QCheckBox* revers_cont_checkbox = nullptr;

  // The count of field `index` (0..11, the file's order); null outside.
  std::int8_t* count(int index);

  // Stores the count typed in field `index`: the leading number, truncated
  // toward zero, its low eight bits; a number beyond 32 bits stores 0.
  void get_value(int index, const QString& text);
  // Shows every count in its field and the switch in the check box.
  void set_values();

  void read(const prefs_block& b);
  void write(prefs_block& b) const;
  void make();

  QPoint factory_offset() const override;

  // Handlers of the field array and of the window.
  void value_edit_GotFocus(int index);
  void value_edit_LostFocus(int index);
  void value_edit_TextChange(int index);
  bool value_edit_KeyDown(int index, int code);
  void revers_cont_clicked(bool checked);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  EditQuant* value_edit_[12]{};
  QLabel* label_static_[9]{};
};

Prefs_window& Prefs();
