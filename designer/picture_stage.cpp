/*
 * Carries out the requests of a picture run on the designer's model and looks up pictures in a
 * pool that it refers to but does not own.
 */
#include "designer/picture_stage.h"

#include "designer/canvas_render.h"
#include "designer/picture_pool.h"

namespace lum {

void DesignerStage::hide_handles() { m_.hide_handles(); }

void DesignerStage::show_canvas(CanvasKind canvas) {
  // Just one of the two calls passes true, so one canvas ends up shown; each call sends changed().
  m_.show_canvas(CanvasKind::Design, canvas == CanvasKind::Design);
  m_.show_canvas(CanvasKind::Picture, canvas == CanvasKind::Picture);
}

void DesignerStage::set_track_label_visible(bool visible) {
  m_.track_label().visible = visible;
  // The label was edited directly and not through change_label(), so the signal is sent here.
  m_.notify();
}

void DesignerStage::set_track_caption(const std::string& caption) {
  m_.track_label().caption = caption;
  m_.notify();
}

void DesignerStage::set_canvas_picture(CanvasKind canvas, const std::string& picture) {
  m_.set_picture(canvas, read_picture_file(picture));
}

// The lum:: prefix below is needed: inside the class the plain name finds this method, not the
// free function.
bool DesignerStage::capture_canvas(CanvasKind canvas, const std::string& bmp_path) {
  // Rendered from the model, as the canvas paints itself.
  return lum::capture_canvas(m_, canvas, bmp_path);
}

std::string DesignerStage::random_picture() { return pick_random_picture(pool_); }

std::string DesignerStage::track_picture(const std::string& source_path) {
  return find_track_picture(pool_, source_path);
}

}  // namespace lum
