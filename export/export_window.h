#pragma once
// The Export window: the initial and the final point of a sweep of film
// layers, with their shared targets and row modes, the step count and the
// header option; its Export button writes the sweep table.
//
// Each point is solved like the film (panels/film_window.h): from the
// targets, falling back quietly to its last good copy, its mismatch measured
// against the substrate as it is now. Solving and redisplay are separate:
// solve() never redisplays; whoever wants the fields current calls
// set_values() after it.
//
// The header option has one value: the header box's own checked state. The
// sweep reads it and the state file stores it.

#include <cstdint>

#include "panels/editor_window.h"
#include "solver/par_set.h"
#include "solver/state_file.h"

class EditQuant;
class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class func_select_export;

class export_win : public editor_window {
  Q_OBJECT
 public:
  static constexpr QSize content_size{410, 309};

  export_win();
  ~export_win() override;

  // ---- the two points (fList and fMode, shared by both, are the base's) ----
  fpar_set parsi, parsf;            // initial and final point
  fpar_set parsi_last, parsf_last;  // last good copy of each
  double fVali[6]{}, fValf[6]{};    // row values of each column, in the row modes' units
  bool restricted_solutioni = false, restricted_solutionf = false;
  std::uint16_t nsteps = 0;  // intervals of the sweep
  std::int8_t bin_format = 0;  // carried in the state file only

  // ---- controls ----
  func_select_export* fs = nullptr;
  QPushButton* export_button = nullptr;
  EditQuant* nsteps_edit = nullptr;
  QLabel* StaticText1 = nullptr;
  QCheckBox* header_CheckBox = nullptr;
  QPushButton* append_list = nullptr;
  QProgressBar* ProgressBar1 = nullptr;

  // The header option: whether the header box is checked.
  bool add_header() const;

  // ---- state ----
  // The block's points (mismatch against the substrate read before it),
  // targets, modes, options and focus record, then the deferred window read
  // into vis. Solves nothing.
  void read(const export_block& b);
  void write(export_block& b) const;
  // Factory state: both points GaAs, targets w x y z, every mode 0, 10
  // steps, header on; placed at (20, 20) and hidden.
  void make();

  // ---- solving and display ----
  void solve() override;  // solvei, then solvef; no redisplay
  void solvei();
  void solvef();
  // Both columns and the step count.
  void set_values() override;
  void set_valuesi();
  void set_valuesf();
  // The number in `text` as row `row` of column 1 (initial) or 2 (final).
  void get_value(std::int64_t row, std::int64_t column, const QString& text);
  void changed_selector() override;

  // Writes the sweep table.
  void export_text();

  // ---- commands ----
  QStringList context_entries(qint64 x, qint64 y) const override;
  bool context_action(const QString& entry) override;

  void export_button_Action();
  void append_list_Action();
  void nsteps_edit_GotFocus();
  void nsteps_edit_LostFocus();
  bool nsteps_edit_KeyDown(int code);
  void nsteps_edit_TextChange();

 protected:
  EditQuant* arrow_field(int code) const override;

 private:
  // The parts that differ between the two points.
  struct point {
    fpar_set& pars;
    fpar_set& last;
    double* fVal;
    bool& restricted;
    EditQuant* const* fields;
    int column;
  };
  // Column 1 the initial point, any other the final point.
  point point_of(int column);
  void solve_point(const point& p);
  void show_point(const point& p);
  void paste(const point& p);
  void swap();
};

// The one Export window, created hidden on first use.
export_win& export_window();
// Whether the Export window exists now (a query that creates nothing).
bool export_window_exists();
