#pragma once
// The state of the track picture designer, free of widgets: the labels in
// their stacking order, the selected label, the eight handles, the two
// canvases with their pictures and logo strips. The window's widgets show it
// and call its operations; captures render it (canvas_render.h). One signal,
// changed(), tells the views to show it again.
#include <QImage>
#include <QObject>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/i_dialogs.h"
#include "designer/design_label.h"
#include "designer/label_layout.h"

namespace lum {

// The plain colour of a canvas without a picture.
inline constexpr uint32_t kCanvasColor = 0x5830E0;  // RGB 88, 48, 224
// The logo strips keep the height of the window's design.
inline constexpr int kLogoHeight = 149;

// One of the two canvases: the design canvas (图片框1) with the labels, and
// the picture canvas (图片框2) used while pictures are made per track.
struct Canvas {
  QImage picture;  // null: the plain colour
  QImage logo;     // the logo strip's picture, kept while the strip is hidden
  bool logo_shown = true;
  bool shown = true;
};

enum class CanvasKind { Design, Picture };

class DesignerModel : public QObject {
  Q_OBJECT
 public:
  // `handles_placed` outlives the window (it belongs to the program's run).
  explicit DesignerModel(bool& handles_placed, QObject* parent = nullptr);

  // --- labels, back to front ---
  const std::vector<DesignLabel>& labels() const { return labels_; }
  const DesignLabel* label(int id) const;
  DesignLabel* label(int id);
  DesignLabel& album_label() { return *label(album_id_); }
  DesignLabel& track_label() { return *label(track_id_); }
  const DesignLabel& album_label() const { return *label(album_id_); }
  const DesignLabel& track_label() const { return *label(track_id_); }
  const DesignLabel& base_label() const { return *label(base_id_); }

  // The label the style controls, the caption editor and the menu act on;
  // nullptr after it was deleted.
  int selected_id() const { return selected_id_; }
  DesignLabel* selected();
  const DesignLabel* selected() const;
  // Makes `id` the selected label without other effects (design files walk
  // the system labels this way).
  void set_selected(int id);

  // A left press on a label: it becomes the selected label, the handles take
  // its text colour and it comes to the front.
  void press_label(int id);
  // Position or size of a label while the pointer drags it.
  void set_label_box(int id, const Box& box);
  // The end of a move or resize: the handles are placed anew.
  void release_label();

  // Runs `change` on the selected label, if any, and tells the views.
  void change_selected(const std::function<void(DesignLabel&)>& change);
  void change_label(int id, const std::function<void(DesignLabel&)>& change);

  // "添加文字": a copy of the prototype label, 200 by 40 in the middle of the
  // design area, selected; returns its id.
  int add_text_label();
  // "复制": a copy of the selected label's look and caption beside it; the
  // selection stays. Returns the copy's id (0 with nothing selected).
  int copy_label();
  // "删除": the selected label, unless it is a system label or the hidden
  // prototype, which is refused with a message. True when a label was deleted.
  bool delete_label(IDialogs& dialogs);
  // The align and stretch commands of the label menu; the handles follow.
  void move_selected(LabelMove m);
  // Puts shown handles around the selected label again, after its box
  // changed other than by the handles themselves.
  void follow_selected();

  // --- handles ---
  const HandleSpots& handles() const { return handles_; }
  uint32_t handle_color() const { return handle_color_; }
  bool handles_placed() const { return handles_placed_; }
  // Places the handles around the selected label unless they are placed.
  void place_handles();
  void hide_handles();

  // --- canvases ---
  int width() const { return width_; }
  int height() const { return height_; }
  // The design area's size; both canvases fill it.
  void set_size(int width, int height);
  Canvas& canvas(CanvasKind k) { return k == CanvasKind::Design ? design_ : picture_; }
  const Canvas& canvas(CanvasKind k) const { return k == CanvasKind::Design ? design_ : picture_; }
  void set_picture(CanvasKind k, const QImage& picture);
  void set_logo(CanvasKind k, const QImage& logo);
  void show_logos(bool shown);
  void show_canvas(CanvasKind k, bool shown);
  // The logo strip's box: docked at the bottom edge across the canvas.
  Box logo_box() const { return {0, height_ - kLogoHeight, width_, kLogoHeight}; }

  // The last file name of the background dialog (更换背景 / 保存图片);
  // design files record it.
  std::string background_file;
  // The last file name of the design file dialog.
  std::string design_file;

  // Tells the views that something changed (after direct edits).
  void notify() { emit changed(); }

 signals:
  void changed();

 private:
  int add_label(DesignLabel l);

  std::vector<DesignLabel> labels_;
  int next_id_ = 1;
  int album_id_ = 0, track_id_ = 0, base_id_ = 0;
  int selected_id_ = 0;
  HandleSpots handles_{};
  uint32_t handle_color_ = 0;
  bool& handles_placed_;
  int width_ = 720, height_ = 576;
  Canvas design_, picture_;
};

}  // namespace lum
