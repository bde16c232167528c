/*
 * Turns the user's choices in the designer's controls into changes of the DesignerModel, and shows
 * the selected label's style in the same controls. The constructor builds the widgets and the
 * menu, connects them and fills the track box; after that the handlers write straight to the
 * model. The surface reports back through signals: a released label reloads the style controls,
 * and a colour picked on a canvas becomes the picker colour. Batch pictures take their mode from a
 * box that is attached separately and may be absent.
 */
#include "app/designer_panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "app/designer_surface.h"
#include "app/font_choices.h"
#include "core/encoding.h"
#include "core/gbk_text.h"
#include "core/track_title.h"
#include "designer/background_commands.h"
#include "designer/canvas_render.h"
#include "designer/design_file_commands.h"
#include "designer/track_pictures.h"

namespace lum {

namespace {

// For the UTF-8 literals of this source; text held in std::string goes through to_qstring and
// from_qstring instead.
QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// Returns the widget with its own type, so that creating, naming and placing it fit in one
// expression. The box is relative to the widget's parent.
template <class W>
W* named(W* w, const char* name, QRect box) {
  w->setObjectName(u(name));
  w->setGeometry(box);
  return w;
}

QPushButton* button(QWidget* parent, const char* name, const char* caption, QRect box) {
  return named(new QPushButton(u(caption), parent), name, box);
}

// Appends without clearing, so it is called once per box. The order of the items matters: the
// effect and alignment handlers store the chosen position itself in the label.
void set_items(QComboBox* box, const std::vector<std::string>& items) {
  for (const auto& i : items) box->addItem(to_qstring(i));
}

// The installed font families, then the Chinese names the designs ask for
// where only their stand-ins are installed (see font_choices.h).
std::vector<std::string> installed_font_names() {
  std::vector<std::string> names;
  for (const QString& f : font_choices(QFontDatabase::families(), program_font_names()))
    names.push_back(from_qstring(f));
  return names;
}

// The caption turns black on light colours and white on dark ones, judged by the sum of the three
// channels. Yellow FFFF00 sums to 510, above 380, and gets black text; red FF0000 sums to 255 and
// gets white. The padding to six digits matters, as 0000FF would otherwise be written as "ff".
QString swatch_style(uint32_t rgb) {
  return QString("QPushButton { background-color: #%1; color: %2; }")
      .arg(rgb, 6, 16, QChar('0'))
      .arg(((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF) > 380 ? "black" : "white");
}

}  // namespace

// The panel is a child of `controls` and is deleted with it. Services holds references, so what
// they refer to must outlive the panel. The handlers are connected after build(), so the editor's
// first text "输入文字" is not written into a label.
DesignerPanel::DesignerPanel(DesignerModel& model, DesignerSurface& surface, QWidget* controls,
                             Services services)
    : QObject(controls), model_(model), surface_(surface), services_(services) {
  build(controls);
  build_menu();
  connect_handlers();
  fill_track_box();
}

void DesignerPanel::build(QWidget* c) {
  font_names_ = named(new QComboBox(c), "字体名称", {8, 4, 184, 22});
  // The same list goes into controls_ and into the box, so a position in one is a position in the
  // other; load_style_controls() depends on that.
  controls_.font_names = installed_font_names();
  set_items(font_names_, controls_.font_names);
  // Selects the item with this text; the box is not editable, so without such an item its current
  // choice stays.
  font_names_->setCurrentText(u("宋体"));
  font_sizes_ = named(new QComboBox(c), "字体大小", {8, 30, 56, 22});
  controls_.font_sizes = font_size_items();
  set_items(font_sizes_, controls_.font_sizes);
  colour_ = button(c, "字体颜色", "颜色", {68, 30, 52, 22});
  effect_ = named(new QComboBox(c), "字体效果", {124, 30, 68, 22});
  set_items(effect_, effect_items());
  bold_ = named(new QCheckBox(u("加粗"), c), "字体加粗", {8, 56, 56, 20});
  italic_ = named(new QCheckBox(u("倾斜"), c), "字体倾斜", {66, 56, 56, 20});
  underline_ = named(new QCheckBox(u("下划线"), c), "字体下划线", {124, 56, 70, 20});
  alignment_ = named(new QComboBox(c), "字体位置", {8, 80, 84, 22});
  set_items(alignment_, alignment_items());
  add_text_ = button(c, "添加文字按钮", "添加文字", {96, 80, 96, 22});
  caption_ = named(new QPlainTextEdit(u("输入文字"), c), "文字框", {10, 106, 180, 50});
  tracks_ = named(new QComboBox(c), "曲目表", {8, 160, 184, 22});
  change_background_ = button(c, "背景_更换", "更换背景", {8, 188, 90, 24});
  save_picture_ = button(c, "背景_保存", "保存图片", {102, 188, 90, 24});
  change_logo_ = button(c, "背景_更换logo", "更换LOGO", {8, 216, 90, 24});
  clear_logo_ = button(c, "背景_清除logo", "清除LOGO", {102, 216, 90, 24});
  save_design_ = button(c, "背景_保存模板", "保存设计", {8, 244, 90, 24});
  load_design_ = button(c, "背景_导入模板", "导入设计", {102, 244, 90, 24});
  render_ = button(c, "背景_输出", "批量做图", {8, 272, 184, 28});
  set_picker_colour(0);
}

void DesignerPanel::build_menu() {
  // parent() is the `controls` widget given to the constructor, so the menu is deleted along with
  // it.
  menu_ = new QMenu(qobject_cast<QWidget*>(parent()));
  menu_->setObjectName(u("菜单"));
  connect(menu_->addAction(u("复制")), &QAction::triggered, this, [this] { model_.copy_label(); });
  menu_->addSeparator();
  connect(menu_->addAction(u("删除")), &QAction::triggered, this,
          [this] { model_.delete_label(services_.dialogs); });
  menu_->addSeparator();
  QMenu* align = menu_->addMenu(u("对齐"));
  const struct {
    const char* text;
    LabelMove move;
  } aligns[] = {{"左对齐", LabelMove::AlignLeft},      {"右对齐", LabelMove::AlignRight},
                {"底对齐", LabelMove::AlignBottom},    {"顶对齐", LabelMove::AlignTop},
                {"横向居中", LabelMove::CentreAcross}, {"纵向居中", LabelMove::CentreUpDown}};
  // Each action copies its move, because the table is local and gone by the time an action is
  // triggered.
  for (const auto& a : aligns)
    connect(align->addAction(u(a.text)), &QAction::triggered, this,
            [this, m = a.move] { model_.move_selected(m); });
  menu_->addSeparator();
  QMenu* stretch = menu_->addMenu(u("拉伸"));
  connect(stretch->addAction(u("横向拉伸")), &QAction::triggered, this,
          [this] { model_.move_selected(LabelMove::StretchAcross); });
  connect(stretch->addAction(u("纵向拉伸")), &QAction::triggered, this,
          [this] { model_.move_selected(LabelMove::StretchUpDown); });
}

void DesignerPanel::connect_handlers() {
  // The handlers below copy this and on_font, since they run long after connect_handlers() has
  // returned. Boxes are connected by activated and clicked, which fire only when the user acts, so
  // setting them from code changes no label.
  auto on_label = [this](auto change) { model_.change_selected(change); };
  // A larger font must not cut the text off: the box grows to hold it, and
  // the handles go around the grown box.
  auto on_font = [this](auto change) {
    // The change comes first, so that the fit is measured with the new font.
    model_.change_selected([&](DesignLabel& l) {
      change(l);
      grow_to_fit_text(l);
    });
    model_.follow_selected();
  };
  connect(font_names_, &QComboBox::activated, this, [=, this](int) {
    std::string face = from_qstring(font_names_->currentText());
    on_font([&](DesignLabel& l) { l.font_face = face; });
  });
  connect(font_sizes_, &QComboBox::activated, this, [=, this](int) {
    // The size is read from the item's text, not from its position, so each item has to begin with
    // its number.
    int size = static_cast<int>(text::leading_number(from_qstring(font_sizes_->currentText())));
    on_font([&](DesignLabel& l) { l.font_size = size; });
  });
  connect(colour_, &QPushButton::clicked, this, [=, this] {
    // Tests whether a colour was chosen, not its value: black, which is 0, still counts. Without a
    // choice both the picker and the label keep their colour.
    if (auto c = services_.dialogs.choose_color(picker_colour_)) {
      set_picker_colour(*c);
      on_label([&](DesignLabel& l) { l.color = *c; });
    }
  });
  connect(bold_, &QCheckBox::clicked, this, [=](bool on) { on_font([&](DesignLabel& l) { l.bold = on; }); });
  connect(italic_, &QCheckBox::clicked, this,
          [=](bool on) { on_font([&](DesignLabel& l) { l.italic = on; }); });
  connect(underline_, &QCheckBox::clicked, this,
          [=](bool on) { on_font([&](DesignLabel& l) { l.underline = on; }); });
  connect(effect_, &QComboBox::activated, this,
          [=](int at) { on_label([&](DesignLabel& l) { l.effect = at; }); });
  connect(alignment_, &QComboBox::activated, this,
          [=](int at) { on_label([&](DesignLabel& l) { l.alignment = at; }); });
  // textChanged also fires when code sets the text, unlike the signals of the boxes above. The
  // add-text button and load_style_controls() both reach the label through this handler.
  connect(caption_, &QPlainTextEdit::textChanged, this, [=, this] {
    std::string text = from_qstring(caption_->toPlainText());
    on_label([&](DesignLabel& l) { l.caption = text; });
  });
  connect(tracks_, &QComboBox::activated, this, [this](int at) {
    std::string title = text::trim(from_qstring(tracks_->itemText(at)));
    // The title goes to the track label, whichever label is selected at the time.
    model_.change_label(model_.track_label().id, [&](DesignLabel& l) { l.caption = title; });
  });
  connect(add_text_, &QPushButton::clicked, this, [this] {
    // The label is added before the editor's text is set, because the prompt reaches the model
    // through the textChanged handler, which changes the selected label.
    model_.add_text_label();
    caption_->setPlainText(u("请输入文字"));
  });
  connect(change_background_, &QPushButton::clicked, this,
          [this] { change_background(model_, services_.dialogs); });
  connect(save_picture_, &QPushButton::clicked, this, [this] {
    save_canvas_picture(model_, services_.dialogs, services_.host, services_.paths.output_root);
  });
  connect(change_logo_, &QPushButton::clicked, this, [this] { change_logo(model_, services_.dialogs); });
  connect(clear_logo_, &QPushButton::clicked, this, [this] { clear_logo(model_); });
  connect(save_design_, &QPushButton::clicked, this, [this] { save_design(model_, services_.dialogs); });
  connect(load_design_, &QPushButton::clicked, this, [this] { load_design(model_, services_.dialogs); });
  connect(render_, &QPushButton::clicked, this, &DesignerPanel::render_pictures);

  connect(&surface_, &DesignerSurface::label_released, this, &DesignerPanel::load_style_controls);
  connect(&surface_, &DesignerSurface::menu_requested, this,
          [this](QPoint at) { menu_->popup(at); });
  // A picked colour only becomes the picker colour; the labels stay as they are until
  // apply_picked_colour writes it to the selected one.
  connect(&surface_, &DesignerSurface::colour_picked, this, &DesignerPanel::set_picker_colour);
  connect(&surface_, &DesignerSurface::apply_picked_colour, this, [this] {
    uint32_t c = picker_colour_;
    model_.change_selected([&](DesignLabel& l) { l.color = c; });
  });
}

// Keeps the stored colour and the button's swatch in step, so changes of picker_colour_ go through
// here.
void DesignerPanel::set_picker_colour(uint32_t rgb) {
  picker_colour_ = rgb;
  colour_->setStyleSheet(swatch_style(rgb));
}

void DesignerPanel::load_style_controls() {
  const DesignLabel* l = model_.selected();
  // With nothing selected the controls go on showing what they last showed.
  if (!l) return;
  // The boxes' present positions go in first; whatever positions are in controls_ after the call
  // are put back into the boxes.
  controls_.font_index = font_names_->currentIndex();
  controls_.size_index = font_sizes_->currentIndex();
  // The qualifier is needed: inside the class the plain name would find this method, not the free
  // function.
  lum::load_style_controls(controls_, *l);
  {
    // The blockers end with this scope, so the caption editor set further down still sends its
    // signal.
    QSignalBlocker b1(font_names_), b2(font_sizes_), b3(bold_), b4(italic_), b5(underline_),
        b6(effect_), b7(alignment_);
    font_names_->setCurrentIndex(controls_.font_index);
    font_sizes_->setCurrentIndex(controls_.size_index);
    bold_->setChecked(controls_.bold);
    italic_->setChecked(controls_.italic);
    underline_->setChecked(controls_.underline);
    effect_->setCurrentIndex(controls_.effect);
    alignment_->setCurrentIndex(controls_.alignment);
  }
  set_picker_colour(controls_.color);
  // The caption editor's handler writes the same caption back.
  caption_->setPlainText(to_qstring(controls_.caption));
}

void DesignerPanel::fill_track_box() {
  // Clearing first lets the box be filled again when the tracks change. Choosing item 0 from code
  // does not fire activated, so the track label's caption is left alone.
  tracks_->clear();
  const auto& paths = services_.track_paths;
  for (const auto& p : paths) tracks_->addItem(to_qstring(track_title_from_path(p, false)));
  if (!paths.empty()) tracks_->setCurrentIndex(0);
}

void DesignerPanel::attach_picture_mode_box(QComboBox* box) {
  mode_box_ = box;
  connect(box, &QComboBox::activated, this, &DesignerPanel::picture_mode_chosen);
}

PictureMode DesignerPanel::picture_mode() const {
  // Position 0 stands in while no box is attached, and an empty box's -1 is clamped to 0 as well,
  // so the cast always gets a value within the range of modes.
  int at = mode_box_ ? mode_box_->currentIndex() : 0;
  return static_cast<PictureMode>(std::clamp(at, 0, kPictureModeCount - 1));
}

void DesignerPanel::picture_mode_chosen(int position) {
  // The pool search only needs the window to stay responsive.
  const WalkPump pump = [](bool busy) {
    // Handles waiting events in the middle of the search, user input included, so other handlers
    // can run before choose_picture_mode returns.
    if (busy) QApplication::processEvents();
  };
  PictureMode now = choose_picture_mode(model_, static_cast<PictureMode>(position),
                                        services_.track_paths,
                                        services_.memory.picture_pool, services_.dialogs, pump);
  // The returned mode may differ from the chosen one. If position 2 was chosen and mode 0 comes
  // back, the box is set to 0, so that picture_mode() agrees with the mode in force.
  if (static_cast<int>(now) != position && mode_box_) {
    QSignalBlocker block(mode_box_);
    mode_box_->setCurrentIndex(static_cast<int>(now));
  }
}

void DesignerPanel::render_pictures() {
  // The mode is read from the box at this moment, and the picture pool is the one that
  // picture_mode_chosen() passes to the mode command.
  render_track_pictures(model_, picture_mode(), services_.track_paths,
                        services_.memory.picture_pool, services_.paths.output_root,
                        services_.dialogs, services_.shell, services_.host);
}

}  // namespace lum
