/*
 * Holds the designer's state and changes it in place, sending changed() so that the views can show
 * it again. Labels are looked up by id, because their position in labels_ is the stacking order
 * and shifts when one is pressed. The handles are a separate snapshot of the selected label's box,
 * which place_handles() takes only while handles_placed_ is false. Code that moves a label and
 * wants the handles to follow therefore clears that flag first.
 */
#include "designer/designer_model.h"

#include <algorithm>

#include "core/encoding.h"

namespace lum {

DesignerModel::DesignerModel(bool& handles_placed, QObject* parent)
    : QObject(parent), handles_placed_(handles_placed) {
  // The order of these calls sets both ids and stacking: the prototype is 1 at the back, the album
  // title 2, the track title 3 in front.
  base_id_ = add_label(initial_base_label());
  album_id_ = add_label(initial_album_label());
  track_id_ = add_label(initial_track_label());
  selected_id_ = album_id_;
  picture_.shown = false;
}

int DesignerModel::add_label(DesignLabel l) {
  // The counter only grows, so the id of a deleted label is not given out again.
  l.id = next_id_++;
  // Growing the vector can move the labels, so a pointer from label() must not be used after this.
  labels_.push_back(std::move(l));
  return labels_.back().id;
}

const DesignLabel* DesignerModel::label(int id) const {
  if (id == 0) return nullptr;
  for (const auto& l : labels_)
    if (l.id == id) return &l;
  return nullptr;
}

DesignLabel* DesignerModel::label(int id) {
  // Casting const away is allowed here: this overload runs on a non-const model, so the label
  // itself is not const.
  return const_cast<DesignLabel*>(static_cast<const DesignerModel*>(this)->label(id));
}

DesignLabel* DesignerModel::selected() { return label(selected_id_); }
const DesignLabel* DesignerModel::selected() const { return label(selected_id_); }

// An id that names no label clears the selection; no signal is sent either way.
void DesignerModel::set_selected(int id) { selected_id_ = label(id) ? id : 0; }

void DesignerModel::press_label(int id) {
  auto it = std::find_if(labels_.begin(), labels_.end(), [id](auto& l) { return l.id == id; });
  if (it == labels_.end()) return;
  selected_id_ = id;
  // Read before the rotation, after which `it` may refer to a different label.
  handle_color_ = it->color;
  // With ids 1, 2, 3 from back to front, pressing 2 gives 1, 3, 2; the others keep their relative
  // order.
  std::rotate(it, it + 1, labels_.end());  // to the front
  emit changed();
}

void DesignerModel::set_label_box(int id, const Box& b) {
  change_label(id, [&](DesignLabel& l) {
    l.left = b.x, l.top = b.y, l.width = b.w, l.height = b.h;
  });
}

void DesignerModel::release_label() {
  // place_handles() returns at once while this flag is set, so it is cleared first.
  handles_placed_ = false;
  place_handles();
}

void DesignerModel::change_selected(const std::function<void(DesignLabel&)>& change) {
  change_label(selected_id_, change);
}

void DesignerModel::change_label(int id, const std::function<void(DesignLabel&)>& change) {
  // An id that names no label runs nothing and sends no signal.
  if (DesignLabel* l = label(id)) {
    change(*l);
    emit changed();
  }
}

int DesignerModel::add_text_label() {
  DesignLabel l = base_label();
  // An empty tag makes this an ordinary label, which delete_label() accepts.
  l.tag.clear();
  Box b = new_label_box(width_, height_);
  l.left = b.x, l.top = b.y, l.width = b.w, l.height = b.h;
  l.caption = G("请输入文字");
  l.visible = true;
  int id = add_label(std::move(l));
  selected_id_ = id;
  emit changed();
  return id;
}

int DesignerModel::copy_label() {
  // This points into labels_, so everything needed from it is read before add_label() below.
  const DesignLabel* from = selected();
  if (!from) return 0;
  DesignLabel l = base_label();
  l.font_face = from->font_face;
  l.font_size = from->font_size;
  l.color = from->color;
  l.bold = from->bold, l.italic = from->italic, l.underline = from->underline;
  l.effect = from->effect, l.alignment = from->alignment;
  l.caption = from->caption;
  l.tag.clear();
  Box b = copy_box({from->left, from->top, from->width, from->height});
  l.left = b.x, l.top = b.y, l.width = b.w, l.height = b.h;
  l.visible = true;
  int id = add_label(std::move(l));
  emit changed();
  return id;
}

bool DesignerModel::delete_label(IDialogs& dialogs) {
  const DesignLabel* l = selected();
  if (!l) return false;
  // The hidden prototype that new and copied labels start from goes with
  // the system labels: without it 添加文字 and 复制 have nothing to copy.
  if (l->is_system() || l->id == base_id_) {
    dialogs.message(G("系统项目，不能删除，如不需要显示删除文字内容即可！"), G("信息："),
                    MessageIcon::Exclamation, MessageButtons::Ok);
    return false;
  }
  int id = selected_id_;
  labels_.erase(std::remove_if(labels_.begin(), labels_.end(), [id](auto& x) { return x.id == id; }),
                labels_.end());
  // selected() now gives nullptr, so change_selected() and place_handles() do nothing until
  // another label is selected.
  selected_id_ = 0;
  emit changed();
  return true;
}

void DesignerModel::move_selected(LabelMove m) {
  change_selected([&](DesignLabel& l) {
    Box b = moved_box({l.left, l.top, l.width, l.height}, m, width_, height_, kLogoHeight);
    l.left = b.x, l.top = b.y, l.width = b.w, l.height = b.h;
  });
  follow_selected();
}

void DesignerModel::follow_selected() {
  // Hidden handles (while pictures are made) stay hidden.
  bool shown = false;
  // handle_spots() shows the corner handles for a box of any size, so handles once placed count as
  // shown until hide_handles().
  for (const auto& h : handles_) shown = shown || h.shown;
  if (!shown) return;
  handles_placed_ = false;
  place_handles();
}

void DesignerModel::place_handles() {
  const DesignLabel* l = selected();
  if (!l || handles_placed_) return;
  handles_ = handle_spots({l->left, l->top, l->width, l->height});
  handles_placed_ = true;
  emit changed();
}

void DesignerModel::hide_handles() {
  // handles_placed_ is left alone, so while it is set place_handles() does not bring the handles
  // back by itself.
  for (auto& h : handles_) h.shown = false;
  emit changed();
}

void DesignerModel::set_size(int width, int height) {
  // An unchanged size sends no signal, so a view that sets the size in answer to changed() does
  // not loop.
  if (width == width_ && height == height_) return;
  width_ = width, height_ = height;
  emit changed();
}

void DesignerModel::set_picture(CanvasKind k, const QImage& picture) {
  canvas(k).picture = picture;
  emit changed();
}

void DesignerModel::set_logo(CanvasKind k, const QImage& logo) {
  canvas(k).logo = logo;
  emit changed();
}

void DesignerModel::show_logos(bool shown) {
  // Both canvases switch together; the logo pictures stay stored, so showing them again needs no
  // loading.
  design_.logo_shown = picture_.logo_shown = shown;
  emit changed();
}

void DesignerModel::show_canvas(CanvasKind k, bool shown) {
  canvas(k).shown = shown;
  emit changed();
}

}  // namespace lum
