#include "app/Prefs.h"

#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QMouseEvent>
#include <cmath>

#include "app/App.h"
#include "app/platform.h"
#include "controls/EditQuant.h"
#include "datawin/data_window.h"
#include "export/export_window.h"
#include "model/numfmt.h"
#include "panels/film_window.h"
#include "panels/substrate_window.h"
#include "solver/state_file.h"

namespace {
struct label_spec {
  int index;
  const char* text;
  int left, top, width, height;
  enum { underlined, italic, right } look;
};
constexpr label_spec label_specs[] = {
    {0, "Decimal Places", 20, 17, 100, 20, label_spec::underlined},
    {5, "Normal", 158, 17, 74, 20, label_spec::italic},
    {6, "Focused", 279, 17, 66, 20, label_spec::italic},
    {1, "composition:", 20, 51, 100, 20, label_spec::right},
    {2, "Eg (eV):", 20, 80, 100, 20, label_spec::right},
    {8, "wvln (nm):", 21, 110, 100, 20, label_spec::right},
    {3, "a (nm):", 20, 139, 100, 20, label_spec::right},
    {4, "f (%):", 20, 170, 100, 20, label_spec::right},
    {7, "c:", 20, 199, 100, 20, label_spec::right},
};
// Field places, by field index: (left, top); every field is 80 x 22.
constexpr int field_places[12][2] = {{146, 50},  {265, 49},  {146, 78},  {265, 78},  {146, 108}, {265, 108},
                                     {146, 138}, {265, 138}, {146, 168}, {265, 168}, {146, 197}, {265, 198}};
constexpr std::int8_t factory_counts[12] = {4, 5, 4, 5, 2, 3, 4, 5, 3, 5, 2, 3};

// The windows that show numbers take the new counts. One not made yet uses
// them when it is made.
void redraw_panels() {
  if (substrate_exists()) substrate().draw();
  if (film_exists()) film().draw();
  if (data_window_exists()) data_window().draw();
}
}  // namespace

Prefs_window& Prefs() { return single_window<Prefs_window>(); }

Prefs_window::Prefs_window() : cWindow("Preferences", content_size) {
  QWidget* c = content();
  for (const label_spec& s : label_specs) {
    auto* l = new QLabel(QString::fromUtf8(s.text), c);
    l->setGeometry(s.left, s.top, s.width, s.height);
    QFont f = l->font();
    if (s.look == label_spec::underlined) f.setUnderline(true);
    if (s.look == label_spec::italic) f.setItalic(true);
    l->setFont(f);
    l->setAlignment(Qt::AlignVCenter | (s.look == label_spec::right ? Qt::AlignRight : Qt::AlignLeft));
    label_static_[s.index] = l;
  }
  for (int i = 0; i < 12; ++i) {
    auto* e = new EditQuant(c);
    e->index = i;
    e->setGeometry(field_places[i][0], field_places[i][1], 80, 22);
    value_edit_[i] = e;
  }
  revers_cont_checkbox = new QCheckBox("reverse controls", c);
  revers_cont_checkbox->setGeometry(20, 240, 154, 20);
  for (int i = 0; i + 1 < 12; ++i) setTabOrder(value_edit_[i], value_edit_[i + 1]);
  setTabOrder(value_edit_[11], revers_cont_checkbox);

  // Hooks only now that every control stands, so building raises nothing.
  for (int i = 0; i < 12; ++i) {
    EditQuant* e = value_edit_[i];
    e->got_focus = [this, i] { value_edit_GotFocus(i); };
    e->lost_focus = [this, i] { value_edit_LostFocus(i); };
    e->text_changed = [this, i] { value_edit_TextChange(i); };
    e->key_down = [this, i](int code) { return value_edit_KeyDown(i, code); };
  }
  // The setting follows the box's own state, taken after Qt has toggled it.
  connect(revers_cont_checkbox, &QCheckBox::clicked, this, [this](bool checked) { revers_cont_clicked(checked); });
  // The first field takes the focus when the window is first activated.
  value_edit_[0]->setFocus(Qt::OtherFocusReason);
}

Prefs_window::~Prefs_window() {
  // No hook may run into a half-destroyed window while Qt tears the fields down.
  for (EditQuant* e : value_edit_) {
    e->got_focus = nullptr;
    e->lost_focus = nullptr;
    e->text_changed = nullptr;
    e->key_down = nullptr;
  }
}

std::int8_t* Prefs_window::count(int index) {
  switch (index) {
    case 0: return &dig_comp;
    case 1: return &foc_dig_comp;
    case 2: return &dig_Eg;
    case 3: return &foc_dig_Eg;
    case 4: return &dig_wvln;
    case 5: return &foc_dig_wvln;
    case 6: return &dig_a;
    case 7: return &foc_dig_a;
    case 8: return &dig_f;
    case 9: return &foc_dig_f;
    case 10: return &dig_c;
    case 11: return &foc_dig_c;
    default: return nullptr;
  }
}

void Prefs_window::get_value(int index, const QString& text) {
  std::int8_t* p = count(index);
  if (!p) return;
  const double d = std::trunc(parse_number(text.toStdString()));
  // A number that does not fit in 32 bits stores 0; otherwise its low byte.
  std::int32_t n = 0;
  if (d >= -2147483648.0 && d <= 2147483647.0) n = static_cast<std::int32_t>(d);
  *p = static_cast<std::int8_t>(static_cast<std::uint8_t>(static_cast<std::uint32_t>(n) & 0xFFu));
}

void Prefs_window::set_values() {
  for (int i = 0; i < 12; ++i) app().show_value(*count(i), value_edit_[i], focused_index == i, false);
  revers_cont_checkbox->setChecked(revers_cont);
}

void Prefs_window::read(const prefs_block& b) {
  dig_comp = b.dig_comp;
  foc_dig_comp = b.foc_dig_comp;
  dig_Eg = b.dig_Eg;
  foc_dig_Eg = b.foc_dig_Eg;
  dig_wvln = b.dig_wvln;
  foc_dig_wvln = b.foc_dig_wvln;
  dig_a = b.dig_a;
  foc_dig_a = b.foc_dig_a;
  dig_f = b.dig_f;
  foc_dig_f = b.foc_dig_f;
  dig_c = b.dig_c;
  foc_dig_c = b.foc_dig_c;
  revers_cont = b.revers_cont;
  read_window(b.window);
}

void Prefs_window::write(prefs_block& b) const {
  b.dig_comp = dig_comp;
  b.foc_dig_comp = foc_dig_comp;
  b.dig_Eg = dig_Eg;
  b.foc_dig_Eg = foc_dig_Eg;
  b.dig_wvln = dig_wvln;
  b.foc_dig_wvln = foc_dig_wvln;
  b.dig_a = dig_a;
  b.foc_dig_a = foc_dig_a;
  b.dig_f = dig_f;
  b.foc_dig_f = foc_dig_f;
  b.dig_c = dig_c;
  b.foc_dig_c = foc_dig_c;
  b.revers_cont = revers_cont;
  write_window(b.window);
}

QPoint Prefs_window::factory_offset() const {
  // Centred on the main screen; each half truncated toward zero.
  const QSize s = platform::main_screen_size();
  return QPoint(static_cast<int>(std::trunc((s.width() - static_cast<double>(content_size.width())) / 2)),
                static_cast<int>(std::trunc((s.height() - static_cast<double>(content_size.height())) / 2)));
}

void Prefs_window::make() {
  for (int i = 0; i < 12; ++i) *count(i) = factory_counts[i];
  revers_cont = false;
  vis = false;
  const QPoint p = factory_offset();
  reset_window(p.x(), p.y(), false);
}

void Prefs_window::value_edit_GotFocus(int index) {
  focused_index = static_cast<std::int8_t>(index);
  set_values();
  value_edit_[index]->selectAll();
}

void Prefs_window::value_edit_TextChange(int index) {
  if (index == focused_index) get_value(index, value_edit_[index]->text());
}

void Prefs_window::value_edit_LostFocus(int index) {
  // Only a count the user edited; the window's own text stores nothing.
  if (value_edit_[index]->edited()) get_value(index, value_edit_[index]->text());
  focused_index = -1;
  redraw_panels();
}

bool Prefs_window::value_edit_KeyDown(int index, int code) {
  if (code == 9) {
    value_edit_[(index + 1) % 12]->setFocus(Qt::TabFocusReason);
    return true;
  }
  if (code == 13) {
    set_values();
    redraw_panels();
    value_edit_[index]->selectAll();
    return true;
  }
  return false;
}

void Prefs_window::revers_cont_clicked(bool checked) {
  revers_cont = checked;
  // A window not made yet places its markers from the setting when it is made.
  if (film_exists()) film().set_funcs();
  if (substrate_exists()) substrate().set_funcs();
  if (export_window_exists()) export_window().set_funcs();
}

void Prefs_window::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::RightButton || !is_background(e->position().toPoint())) {
    cWindow::mousePressEvent(e);
    return;
  }
  focused_index = -1;
  take_focus();
  set_values();
}

void Prefs_window::showEvent(QShowEvent* e) {
  // The fields show the settings from the first showing on, also when the
  // window comes up at start-up without being activated.
  set_values();
  cWindow::showEvent(e);
}
