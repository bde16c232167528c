// The designer's side of the disc window: the design area (canvases, logo
// strips, labels and handles shown by the DesignerSurface), the designer's
// controls (the DesignerPanel) and what the window does for its commands.
#include <QApplication>
#include <QFrame>

#include "app/designer_panel.h"
#include "app/designer_surface.h"
#include "app/disc_window.h"
#include "app/work_panel.h"
#include "core/gbk_text.h"
#include "core/track_title.h"
#include "platform/x11_window_above.h"

namespace lum {

namespace {
QString u(const char* utf8) { return QString::fromUtf8(utf8); }
}  // namespace

void DiscWindow::build_design_area() {
  design_area_ = new QFrame(this);
  design_area_->setObjectName(u("外形框1"));
  design_area_->setGeometry(0, 0, 736, 628);
  surface_ = new DesignerSurface(designer_, design_area_);
  // The canvases keep the size they have when the window opens at 940 by
  // 630, whatever the window's size later: the pictures are captures of
  // them, and a larger canvas would shrink a design's titles into its upper
  // left.
  surface_->fix_canvas_size(QSize(736, 628));

  // Made after the canvases and handles, so it lies over them when shown.
  info_panel_ = new WorkPanel(design_area_);
  info_panel_->setObjectName(u("信息外形框"));
  info_panel_->setGeometry(1, 288, 734, 52);
}

// The parts of the window's creation that belong to the designer: the track
// label shows the first track, the album label is selected and the style
// controls show it.
void DiscWindow::start_designer() {
  panel_->attach_picture_mode_box(picture_mode_box_);
  const auto& paths = track_paths_;
  if (!paths.empty()) {
    std::string first = text::trim(track_title_from_path(paths.front(), false));
    designer_.change_label(designer_.track_label().id,
                           [&](DesignLabel& l) { l.caption = first; });
  }
  designer_.set_selected(designer_.album_label().id);
  panel_->load_style_controls();
}

void DiscWindow::place_title_labels() {
  const int width = designer_.width() - 4;
  const int track_top = static_cast<int>(designer_.logo_box().y / 2.0);
  designer_.change_label(designer_.album_label().id, [&](DesignLabel& l) {
    l.left = 2, l.top = 20, l.width = width;
  });
  designer_.change_label(designer_.track_label().id, [&](DesignLabel& l) {
    l.left = 2, l.top = track_top, l.width = width;
  });
}

CanvasView* DiscWindow::design_canvas() const { return surface_->design_canvas(); }
CanvasView* DiscWindow::picture_canvas() const { return surface_->picture_canvas(); }
LogoView* DiscWindow::design_logo() const { return surface_->design_logo(); }
LogoView* DiscWindow::picture_logo() const { return surface_->picture_logo(); }
LabelView* DiscWindow::album_label() const {
  return surface_->label_view(designer_.album_label().id);
}
LabelView* DiscWindow::track_label() const {
  return surface_->label_view(designer_.track_label().id);
}
LabelView* DiscWindow::base_label() const {
  return surface_->label_view(designer_.base_label().id);
}

std::array<HandleView*, 8> DiscWindow::handles() const {
  std::array<HandleView*, 8> all{};
  for (int n = 0; n < kHandleCount; ++n) all[n] = surface_->handle_view(Handle(n));
  return all;
}

QComboBox* DiscWindow::font_names() const { return panel_->font_names(); }
QComboBox* DiscWindow::font_sizes() const { return panel_->font_sizes(); }
QComboBox* DiscWindow::track_box() const { return panel_->track_box(); }

void DiscWindow::process_events() { QApplication::processEvents(); }

void DiscWindow::set_always_on_top(bool on) {
  // Not through the window flags: changing them on the shown dialog hides
  // it, and hiding a modal dialog ends it, design and all.
  if (QGuiApplication::platformName() == QLatin1String("xcb")) keep_window_above(winId(), on);
  if (on) {
    raise();
    activateWindow();
  }
}

}  // namespace lum
