// The designer's side of the disc window: the design area with its canvases,
// logo strips, title labels and handles, and the designer controls the
// window fills when it is made.
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>

#include "app/disc_window.h"
#include "app/picture_box.h"
#include "app/work_panel.h"
#include "core/encoding.h"
#include "core/gbk_text.h"
#include "core/track_title.h"
#include "app/font_choices.h"

namespace lum {

namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

const QColor kCanvasColour(88, 48, 224);
constexpr int kLogoHeight = 149;
constexpr int kHandleSize = 5;
const char* const kHandleNames[8] = {"左上", "左中", "左下", "中上", "中下", "右上", "右中", "右下"};

QLabel* design_label(QWidget* canvas, const char* name, const char* caption, QRect box,
                     const char* family, int pixel_height, QColor colour) {
  auto* label = new QLabel(u(caption), canvas);
  label->setObjectName(u(name));
  label->setGeometry(box);
  label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  label->setWordWrap(true);
  QFont font = family ? QFont(u(family)) : label->font();
  font.setPixelSize(pixel_height);
  font.setBold(true);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
  return label;
}

}  // namespace

void DiscWindow::build_design_area() {
  design_area_ = new QFrame(this);
  design_area_->setObjectName(u("外形框1"));
  design_area_->setGeometry(0, 0, 736, 628);

  design_canvas_ = new PictureBox(design_area_);
  design_canvas_->setObjectName(u("图片框1"));
  design_canvas_->set_fill(kCanvasColour);
  design_canvas_->setGeometry(0, 0, 736, 628);
  picture_canvas_ = new PictureBox(design_area_);
  picture_canvas_->setObjectName(u("图片框2"));
  picture_canvas_->set_fill(kCanvasColour);
  picture_canvas_->setGeometry(0, 0, 736, 628);
  picture_canvas_->hide();

  design_logo_ = new PictureBox(design_canvas_);
  design_logo_->setObjectName(u("LOGO图片框1"));
  design_logo_->setGeometry(0, 628 - kLogoHeight, 736, kLogoHeight);
  picture_logo_ = new PictureBox(picture_canvas_);
  picture_logo_->setObjectName(u("LOGO图片框2"));
  picture_logo_->setGeometry(0, 628 - kLogoHeight, 736, kLogoHeight);

  album_label_ = design_label(design_canvas_, "专辑标签", "输入专辑名称", QRect(0, 10, 720, 46),
                              "华文楷体", 32, Qt::black);
  track_label_ = design_label(design_canvas_, "曲目标签", "曲目名称", QRect(0, 128, 720, 56),
                              "楷体", 51, Qt::white);
  base_label_ = design_label(design_canvas_, "基础标签", "", QRect(24, 80, 2, 2), nullptr, 19,
                             Qt::black);
  // Tags tell the system labels apart from the ones the user adds.
  album_label_->setProperty("tag", u("专辑"));
  track_label_->setProperty("tag", u("曲目"));

  for (int i = 0; i < 8; ++i) {
    auto* handle = new QLabel(design_area_);
    handle->setObjectName(u(kHandleNames[i]));
    handle->setAutoFillBackground(true);
    handle->resize(kHandleSize, kHandleSize);
    handle->hide();
    handles_[i] = handle;
  }

  info_panel_ = new WorkPanel(design_area_);
  info_panel_->setObjectName(u("信息外形框"));
  info_panel_->setGeometry(1, 288, 734, 52);
}

void DiscWindow::fill_designer_controls() {
  font_names_ = new QComboBox(designer_controls_);
  font_names_->setObjectName(u("字体名称"));
  font_names_->setGeometry(8, 8, 184, 22);
  font_sizes_ = new QComboBox(designer_controls_);
  font_sizes_->setObjectName(u("字体大小"));
  font_sizes_->setGeometry(8, 34, 60, 22);
  track_box_ = new QComboBox(designer_controls_);
  track_box_->setObjectName(u("曲目表"));
  track_box_->setGeometry(8, 60, 184, 22);

  font_names_->clear();
  font_names_->addItems(font_choices(QFontDatabase::families(), program_font_names()));
  font_names_->setCurrentText(u("宋体"));
  for (int size = 18; size <= 100; ++size) font_sizes_->addItem(QString::number(size));

  const auto& paths = ctx_.state.disc_track_paths;
  if (!paths.empty()) {
    for (const std::string& path : paths)
      track_box_->addItem(to_qstring(track_title_from_path(path, false)));
    track_box_->setCurrentIndex(0);
    track_label_->setText(to_qstring(text::trim(track_title_from_path(paths.front(), false))));
  }
  connect(track_box_, &QComboBox::activated, this, [this](int position) {
    track_label_->setText(to_qstring(text::trim(from_qstring(track_box_->itemText(position)))));
  });
}

void DiscWindow::place_title_labels() {
  const int width = design_canvas_->width() - 4;
  album_label_->setGeometry(2, 20, width, album_label_->height());
  track_label_->setGeometry(2, static_cast<int>(design_logo_->y() / 2.0), width,
                            track_label_->height());
}

}  // namespace lum
