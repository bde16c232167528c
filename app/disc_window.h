#pragma once
// The disc window: the track-picture designer on the left, the disc options
// and the make button on the right. It is made each time the main window's
// make-disc button is pressed and shown modally over it.
//
// Where the designer lives in it (every control also has its object name):
//   design_area()        "外形框1"      the frame holding both canvases and the
//                                        eight handles
//   designer()           the designer's model: labels, handles, both
//                                        canvases with their pictures and logo
//                                        strips; the widgets below show it
//   design_canvas()      "图片框1"      the design canvas (plain colour until it
//                                        gets a background)
//   picture_canvas()     "图片框2"      the picture canvas, hidden
//   design_logo()        "LOGO图片框1"  logo strip of the design canvas
//   picture_logo()       "LOGO图片框2"  logo strip of the picture canvas (holds
//                                        the disc kind's banner)
//   album_label(), track_label(), base_label()
//                        "专辑标签", "曲目标签", "基础标签" on the design canvas
//   handles()            "左上" ... "右下"
//   designer_controls()  "设计控制区"   the designer's style and command
//                                        controls (designer_panel()), the top
//                                        of the right panel
//   info_panel()         "信息外形框"   progress of making a disc ("工作图片",
//                                        "工作标签"), hidden until then
#include <QDialog>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "designer/designer_memory.h"
#include "designer/designer_model.h"
#include "designer/i_designer_host.h"
#include "disc/disc_options.h"
#include "musiclist/command_context.h"
#include "project/template_library.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

namespace lum {

class CanvasView;
class DesignerPanel;
class DesignerSurface;
class HandleView;
class LabelView;
class LogoView;
class PictureBox;
class WorkPanel;

class DiscWindow : public QDialog, public IDesignerHost {
  Q_OBJECT
 public:
  // `ctx` is the main window's: its work paths and applications are the
  // disc's, its dialogs show this window's messages.
  // `track_paths`: the disc's tracks, every row of the music list in order.
  // `memory`: the designer's memory, kept by the application between openings.
  DiscWindow(CommandContext ctx, std::vector<std::string> track_paths, DesignerMemory& memory,
             QWidget* parent = nullptr);
  ~DiscWindow() override;

  DiscOptions options() const;
  bool auto_convert() const;
  const TemplateLibrary& templates() const { return templates_; }
  const CommandContext& context() const { return ctx_; }
  const std::vector<std::string>& track_paths() const { return track_paths_; }
  DesignerMemory& designer_memory() { return memory_; }

  // Shows the kind's note, badge and banner; with `set_album_title` the
  // album label gets the kind's default title (surround prefix included).
  void apply_disc_kind(int kind, bool set_album_title);
  // Places the panels for the current client size.
  void apply_layout();

  // Who makes the disc when the make button is pressed.
  void set_make_disc(std::function<void(DiscWindow&)> make) { make_disc_ = std::move(make); }

  DesignerModel& designer() { return designer_; }
  const DesignerModel& designer() const { return designer_; }
  DesignerSurface* surface() const { return surface_; }
  DesignerPanel* designer_panel() const { return panel_; }

  QFrame* design_area() const { return design_area_; }
  CanvasView* design_canvas() const;
  CanvasView* picture_canvas() const;
  LogoView* design_logo() const;
  LogoView* picture_logo() const;
  LabelView* album_label() const;
  LabelView* track_label() const;
  LabelView* base_label() const;
  std::array<HandleView*, 8> handles() const;
  QWidget* designer_controls() const { return designer_controls_; }
  QComboBox* font_names() const;
  QComboBox* font_sizes() const;
  QComboBox* track_box() const;
  WorkPanel* info_panel() const { return info_panel_; }

  // While pictures are made: paint what changed, stay above other windows.
  void process_events() override;
  void set_always_on_top(bool on) override;

 public slots:
  // Escape and the window's close button (QDialog closes through it): asks
  // before a changed design is discarded.
  void reject() override;
  void disc_kind_chosen(int position);
  void sound_type_chosen(int position);
  void auto_convert_clicked(bool checked);
  void make_disc();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void build_design_area();
  void build_control_panel();
  void build_options(int top);
  void start_designer();
  void place_title_labels();

  CommandContext ctx_;
  const std::vector<std::string> track_paths_;
  DesignerMemory& memory_;
  DesignerModel designer_;
  TemplateLibrary templates_;
  std::function<void(DiscWindow&)> make_disc_;
  bool shown_once_ = false;
  // The design as the window was first shown, to tell whether closing
  // would discard the user's work.
  std::string design_at_opening_;
  bool may_discard_design();

  QFrame* design_area_ = nullptr;
  DesignerSurface* surface_ = nullptr;
  WorkPanel* info_panel_ = nullptr;

  QFrame* control_panel_ = nullptr;
  QWidget* designer_controls_ = nullptr;
  DesignerPanel* panel_ = nullptr;
  QLabel* options_caption_ = nullptr;
  QComboBox* kind_box_ = nullptr;
  QComboBox* sound_box_ = nullptr;
  QComboBox* picture_mode_box_ = nullptr;
  QComboBox* capacity_box_ = nullptr;
  QCheckBox* auto_convert_box_ = nullptr;
  QPushButton* make_button_ = nullptr;
  QLabel* player_note_ = nullptr;
  PictureBox* badge_ = nullptr;
};

}  // namespace lum
