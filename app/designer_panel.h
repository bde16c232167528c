#pragma once
// The designer's controls at the top of the disc window's right panel: the
// style controls of the selected label, the caption editor, the track
// chooser, the background, logo and design-file buttons, the batch picture
// button, and the label menu. Every change goes to the model at once.
#include <QObject>
#include <QPoint>
#include <string>

#include "core/i_dialogs.h"
#include "core/i_shell.h"
#include "core/work_paths.h"
#include "designer/designer_memory.h"
#include "designer/designer_model.h"
#include "designer/i_designer_host.h"
#include "designer/picture_mode.h"
#include "designer/style_controls.h"

class QCheckBox;
class QComboBox;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace lum {

class DesignerSurface;

class DesignerPanel : public QObject {
  Q_OBJECT
 public:
  struct Services {
    const WorkPaths& paths;  // the output folder
    const std::vector<std::string>& track_paths;  // the disc's tracks
    DesignerMemory& memory;                       // the picture pool
    IDialogs& dialogs;
    IShell& shell;
    IDesignerHost& host;
  };
  // Builds the controls inside `controls` (about 200 by 318 pixels).
  DesignerPanel(DesignerModel& model, DesignerSurface& surface, QWidget* controls,
                Services services);

  // The picture mode box of the options rows; its choices run the mode
  // command and its position is the mode the pictures are made with.
  void attach_picture_mode_box(QComboBox* box);
  PictureMode picture_mode() const;

  // Shows the selected label's style in the controls.
  void load_style_controls();
  // The track chooser's items: one title per disc track.
  void fill_track_box();

  QComboBox* font_names() const { return font_names_; }
  QComboBox* font_sizes() const { return font_sizes_; }
  QPushButton* colour_button() const { return colour_; }
  QCheckBox* bold_box() const { return bold_; }
  QCheckBox* italic_box() const { return italic_; }
  QCheckBox* underline_box() const { return underline_; }
  QComboBox* effect_box() const { return effect_; }
  QComboBox* alignment_box() const { return alignment_; }
  QPlainTextEdit* caption_editor() const { return caption_; }
  QComboBox* track_box() const { return tracks_; }
  QMenu* label_menu() const { return menu_; }
  uint32_t picker_colour() const { return picker_colour_; }

  // The batch picture command (also the button's handler).
  void render_pictures();

 private:
  void build(QWidget* controls);
  void build_menu();
  void connect_handlers();
  void set_picker_colour(uint32_t rgb);
  void picture_mode_chosen(int position);

  DesignerModel& model_;
  DesignerSurface& surface_;
  Services services_;
  StyleControls controls_;
  uint32_t picker_colour_ = 0;

  QComboBox* font_names_ = nullptr;
  QComboBox* font_sizes_ = nullptr;
  QPushButton* colour_ = nullptr;
  QCheckBox* bold_ = nullptr;
  QCheckBox* italic_ = nullptr;
  QCheckBox* underline_ = nullptr;
  QComboBox* effect_ = nullptr;
  QComboBox* alignment_ = nullptr;
  QPlainTextEdit* caption_ = nullptr;
  QComboBox* tracks_ = nullptr;
  QPushButton* add_text_ = nullptr;
  QPushButton* change_background_ = nullptr;
  QPushButton* save_picture_ = nullptr;
  QPushButton* change_logo_ = nullptr;
  QPushButton* clear_logo_ = nullptr;
  QPushButton* save_design_ = nullptr;
  QPushButton* load_design_ = nullptr;
  QPushButton* render_ = nullptr;
  QComboBox* mode_box_ = nullptr;
  QMenu* menu_ = nullptr;
};

}  // namespace lum
