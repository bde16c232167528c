#pragma once
// The disc window: the track-picture designer on the left, the disc options
// and the make button on the right. It is made each time the main window's
// make-disc button is pressed and shown modally over it.
//
// Where the designer lives in it (every control also has its object name):
//   design_area()        "外形框1"      the frame holding both canvases and the
//                                        eight handles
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
//                                        controls, the top of the right panel;
//                                        "字体名称", "字体大小" and "曲目表"
//                                        are already in it
//   info_panel()         "信息外形框"   progress of making a disc ("工作图片",
//                                        "工作标签"), hidden until then
#include <QDialog>
#include <array>
#include <functional>

#include "disc/disc_options.h"
#include "disc/template_library.h"
#include "musiclist/command_context.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

namespace lum {

class PictureBox;
class WorkPanel;

class DiscWindow : public QDialog {
  Q_OBJECT
 public:
  // `ctx` is the main window's: its state holds the track paths, its dialogs
  // show this window's messages.
  explicit DiscWindow(CommandContext ctx, QWidget* parent = nullptr);
  ~DiscWindow() override;

  DiscOptions options() const;
  bool auto_convert() const;
  const TemplateLibrary& templates() const { return templates_; }
  const CommandContext& context() const { return ctx_; }

  // Shows the kind's note, badge and banner; with `set_album_title` the
  // album label gets the kind's default title (surround prefix included).
  void apply_disc_kind(int kind, bool set_album_title);
  // Places the panels for the current client size.
  void apply_layout();

  // Who makes the disc when the make button is pressed.
  void set_make_disc(std::function<void(DiscWindow&)> make) { make_disc_ = std::move(make); }

  QFrame* design_area() const { return design_area_; }
  PictureBox* design_canvas() const { return design_canvas_; }
  PictureBox* picture_canvas() const { return picture_canvas_; }
  PictureBox* design_logo() const { return design_logo_; }
  PictureBox* picture_logo() const { return picture_logo_; }
  QLabel* album_label() const { return album_label_; }
  QLabel* track_label() const { return track_label_; }
  QLabel* base_label() const { return base_label_; }
  const std::array<QLabel*, 8>& handles() const { return handles_; }
  QWidget* designer_controls() const { return designer_controls_; }
  QComboBox* font_names() const { return font_names_; }
  QComboBox* font_sizes() const { return font_sizes_; }
  QComboBox* track_box() const { return track_box_; }
  WorkPanel* info_panel() const { return info_panel_; }

 public slots:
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
  void fill_designer_controls();
  void place_title_labels();

  CommandContext ctx_;
  TemplateLibrary templates_;
  std::function<void(DiscWindow&)> make_disc_;
  bool shown_once_ = false;

  QFrame* design_area_ = nullptr;
  PictureBox* design_canvas_ = nullptr;
  PictureBox* picture_canvas_ = nullptr;
  PictureBox* design_logo_ = nullptr;
  PictureBox* picture_logo_ = nullptr;
  QLabel* album_label_ = nullptr;
  QLabel* track_label_ = nullptr;
  QLabel* base_label_ = nullptr;
  std::array<QLabel*, 8> handles_{};
  WorkPanel* info_panel_ = nullptr;

  QFrame* control_panel_ = nullptr;
  QWidget* designer_controls_ = nullptr;
  QComboBox* font_names_ = nullptr;
  QComboBox* font_sizes_ = nullptr;
  QComboBox* track_box_ = nullptr;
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
