/*
 * Builds the dialog, keeps its panels laid out and carries the disc options into the designer's
 * model. The design area comes first, because the control panel is given its surface, and the
 * designer starts only when both exist. A chosen disc kind or sound type passes through
 * apply_disc_kind, which updates the note, badge, banner and album title. The first showing places
 * the title labels and records a fingerprint of the design, which closing compares to decide
 * whether to ask.
 */
#include "app/disc_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>

#include <algorithm>

#include "app/designer_panel.h"
#include "app/designer_surface.h"
#include "app/picture_box.h"
#include "app/work_panel.h"
#include "core/encoding.h"
#include "designer/design_fingerprint.h"
#include "designer/design_file.h"
#include "resources/template_containers.h"

namespace lum {

namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// Layout results are stored truncated toward zero.
int whole(double v) { return static_cast<int>(v); }

constexpr int kPanelWidth = 200;
// The designer's controls fill the right panel down to here; the disc
// options follow below them.
constexpr int kDesignerControlsHeight = 318;
constexpr int kOptionsLeft = 66;
constexpr int kOptionsWidth = 128;

const char* const kAutoConvertWarning =
    "请不要轻易关闭自动转换格式功能，否则制作光碟过程中，不符合光碟格式要求的曲目不会自动转换！";

// A resource that cannot be opened gives empty bytes, from which QImage::fromData makes a null
// image.
QByteArray resource_bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QComboBox* option_box(QWidget* parent, const char* name, const auto& items) {
  auto* box = new QComboBox(parent);
  box->setObjectName(u(name));
  for (const char* item : items) box->addItem(u(item));
  box->setCurrentIndex(0);
  return box;
}

}  // namespace

// designer_ is initialised from memory_, so memory_ has to stay declared before it in the class.
DiscWindow::DiscWindow(CommandContext ctx, std::vector<std::string> track_paths,
                       DesignerMemory& memory, QWidget* parent)
    : QDialog(parent),
      ctx_(ctx),
      track_paths_(std::move(track_paths)),
      memory_(memory),
      designer_(memory_.handles_placed) {
  setObjectName(u("光盘窗口"));
  setWindowTitle(u("一键制作音乐光盘"));
  setModal(true);

  build_design_area();
  build_control_panel();
  setGeometry(50, 50, 940, 630);

  // Needs the panel and the picture mode box built above. It also selects the album label, so the
  // title set by the next call reaches the style controls.
  start_designer();
  apply_disc_kind(kind_box_->currentIndex() + 1, true);
  // A library of an earlier window went with that window.
  templates_ = load_template_library(dal_template_container(), wld_template_container());
  // A hidden window gets its resize event only when shown, so the first layout is done by hand.
  apply_layout();
}

DiscWindow::~DiscWindow() {
  // The designer's widgets and handlers refer to the model: they go first.
  delete design_area_;
  // Left to Qt, the child widgets would be deleted by the base class destructor, after designer_
  // is already gone.
  delete control_panel_;
}

void DiscWindow::build_control_panel() {
  control_panel_ = new QFrame(this);
  control_panel_->setObjectName(u("操作外形框"));
  control_panel_->setFrameShape(QFrame::StyledPanel);
  control_panel_->setGeometry(738, 2, kPanelWidth, 582);

  designer_controls_ = new QWidget(control_panel_);
  designer_controls_->setObjectName(u("设计控制区"));
  designer_controls_->setGeometry(0, 0, kPanelWidth, kDesignerControlsHeight);
  panel_ = new DesignerPanel(designer_, *surface_, designer_controls_,
                             {ctx_.paths, track_paths_, memory_, ctx_.dialogs, ctx_.shell, *this});

  build_options(kDesignerControlsHeight + 4);
}

void DiscWindow::build_options(int top) {
  options_caption_ = new QLabel(u("光盘类型\r\n\r\n声音类型\r\n\r\n配图模式\r\n\r\n刻录类型"),
                                control_panel_);
  options_caption_->setObjectName(u("标签4"));
  options_caption_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Each option box stands beside its caption line, two text lines apart.
  const int line = options_caption_->fontMetrics().lineSpacing();
  // A blank line separates the captions, so each starts two lines below the last.
  const int pitch = 2 * line;
  options_caption_->setText(options_caption_->text().replace("\r\n", "\n"));
  options_caption_->setGeometry(8, top + 4, kOptionsLeft - 10, 3 * pitch + line + 2);

  std::array<const char*, kDiscKindCount> kind_items{};
  for (int i = 0; i < kDiscKindCount; ++i) kind_items[i] = disc_kinds()[i].item;
  kind_box_ = option_box(control_panel_, "光碟选择", kind_items);
  sound_box_ = option_box(control_panel_, "声音类型选择", kSoundTypeItems);
  picture_mode_box_ = option_box(control_panel_, "换图模式", kPictureModeItems);
  capacity_box_ = option_box(control_panel_, "光碟容量选择", kCapacityItems);
  // Leaves at least 2 pixels between boxes. With a line of 16 the pitch is 32 and the height 24;
  // top 322 then puts the boxes at 322, 354, 386 and 418, each centred on its caption.
  const int box_height = std::min(pitch - 2, 24);
  int y = top + 4 + line / 2 - box_height / 2;
  for (QComboBox* box : {kind_box_, sound_box_, picture_mode_box_, capacity_box_}) {
    box->setGeometry(kOptionsLeft, y, kOptionsWidth, box_height);
    y += pitch;
  }
  // activated comes from the user's choice only, also when the same item is chosen again; code
  // that sets the index must call apply_disc_kind itself.
  connect(kind_box_, &QComboBox::activated, this, &DiscWindow::disc_kind_chosen);
  connect(sound_box_, &QComboBox::activated, this, &DiscWindow::sound_type_chosen);

  // From here y runs down the panel, each control adding its height and a gap. With a line of 16
  // and top 322 the check box is at 446, the button at 472, the note at 508 and the badge from 530
  // to 620, inside the panel's 626 at the opening size.
  y = top + 4 + 3 * pitch + line + 8;
  auto_convert_box_ = new QCheckBox(u("自动转为音乐光盘需要的格式"), control_panel_);
  auto_convert_box_->setObjectName(u("智能转格式选择框"));
  auto_convert_box_->setChecked(true);
  auto_convert_box_->setGeometry(8, y, kPanelWidth - 12, 22);
  connect(auto_convert_box_, &QCheckBox::clicked, this, &DiscWindow::auto_convert_clicked);

  y += 26;
  make_button_ = new QPushButton(u("一键制作音乐光盘"), control_panel_);
  make_button_->setObjectName(u("光盘_制作按钮"));
  make_button_->setGeometry(10, y, kPanelWidth - 20, 32);
  connect(make_button_, &QPushButton::clicked, this, &DiscWindow::make_disc);

  y += 36;
  player_note_ = new QLabel(u("一般的DVD播放机均可播放"), control_panel_);
  player_note_->setObjectName(u("标签3"));
  player_note_->setAlignment(Qt::AlignCenter);
  player_note_->setGeometry(4, y, kPanelWidth - 8, 20);

  y += 22;
  badge_ = new PictureBox(control_panel_);
  badge_->setObjectName(u("图片框3"));
  badge_->setGeometry(10, y, 180, 90);
}

DiscOptions DiscWindow::options() const {
  DiscOptions o;
  // The enums count from 1 and the box positions from 0, so the items must keep the order of the
  // enum values.
  o.kind = static_cast<DiscKind>(kind_box_->currentIndex() + 1);
  o.sound = static_cast<SoundType>(sound_box_->currentIndex() + 1);
  o.picture_mode = panel_->picture_mode();
  o.capacity = static_cast<DiscCapacity>(capacity_box_->currentIndex() + 1);
  o.auto_convert = auto_convert();
  return o;
}

bool DiscWindow::auto_convert() const { return auto_convert_box_->isChecked(); }

// `kind` counts from 1 and also picks the resources: 2 loads badge2.jpg and banner2.png. The badge
// is cleared and the logos are shown before the kind is looked up, so an unknown kind leaves no
// badge but keeps the old note, banner and title.
void DiscWindow::apply_disc_kind(int kind, bool set_album_title) {
  badge_->clear();
  designer_.show_logos(true);
  const DiscKindInfo* info = disc_kind_info(kind);
  if (!info) return;
  player_note_->setText(u(info->player_note));
  badge_->load(resource_bytes(QString(":/disc/badge%1.jpg").arg(kind)));
  designer_.set_logo(CanvasKind::Picture,
                     QImage::fromData(resource_bytes(QString(":/disc/banner%1.png").arg(kind))));
  // This replaces the album caption, including one the user typed.
  if (set_album_title) {
    auto sound = static_cast<SoundType>(sound_box_->currentIndex() + 1);
    std::string title = default_album_title(info->kind, sound);
    const int album = designer_.album_label().id;
    designer_.change_label(album, [&](DesignLabel& l) { l.caption = title; });
    // The caption editor shows the new title: typing there must not bring
    // back the one it replaced.
    if (designer_.selected_id() == album) panel_->load_style_controls();
  }
}

void DiscWindow::disc_kind_chosen(int position) { apply_disc_kind(position + 1, true); }

void DiscWindow::sound_type_chosen(int) {
  // The title rule reads the sound type; the kind comes from its own box.
  apply_disc_kind(kind_box_->currentIndex() + 1, true);
}

void DiscWindow::auto_convert_clicked(bool checked) {
  // Only switching off warns. The answer is not used, so the box stays unchecked.
  if (checked) return;
  ctx_.dialogs.message(G(kAutoConvertWarning), "", MessageIcon::Exclamation, MessageButtons::Ok);
}

void DiscWindow::make_disc() {
  // Without a maker set, the button does nothing.
  if (make_disc_) make_disc_(*this);
}

// The order matters: the control panel docks right with its width kept, the design area ends 2
// pixels before it, and the information panel is centred in that area. At 940 by 630 the panel
// stands at 738, the area is 736 by 628, and an information panel 52 high starts at 288. In a
// window too small for this, sizes stop at 0.
void DiscWindow::apply_layout() {
  const double w = width(), h = height();
  control_panel_->setGeometry(whole(w - control_panel_->width() - 2), 2, control_panel_->width(),
                              std::max(0, whole(h - 4)));
  design_area_->setGeometry(0, 0, std::max(0, control_panel_->x() - 2), std::max(0, whole(h - 2)));
  // The canvases fill the area and the logo strips dock at their bottom
  // edges, also before the window is shown (no resize event reaches the
  // area then).
  surface_->lay_out();
  info_panel_->setGeometry(1, whole((design_area_->height() - info_panel_->height()) / 2.0),
                           std::max(0, design_area_->width() - 2), info_panel_->height());
  QLabel* label = info_panel_->label();
  label->resize(std::max(0, info_panel_->width() - label->x() - 1), label->height());
}

void DiscWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  apply_layout();
}

void DiscWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Later showings must not run this again: it would move the title labels back and take the
  // edited design as the starting one.
  if (shown_once_) return;
  shown_once_ = true;
  place_title_labels();
  // Taken after the labels are placed, so their placing doesn't count as the user's change.
  design_at_opening_ = design_fingerprint(designer_);
}

bool DiscWindow::may_discard_design() {
  // Compares content, so a change that was undone by hand asks nothing.
  if (design_fingerprint(designer_) == design_at_opening_) return true;
  return ctx_.dialogs.message(G("关闭窗口将丢失当前的图片设计（可先用“保存设计”保存），确定关闭吗？"),
                              G("信息："), MessageIcon::Question,
                              MessageButtons::YesNo) == MessageAnswer::Yes;
}

void DiscWindow::reject() {
  // When the user declines, the dialog is still visible, and QDialog then ignores the close event.
  if (may_discard_design()) QDialog::reject();
}

}  // namespace lum
