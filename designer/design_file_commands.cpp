#include "designer/design_file_commands.h"

#include "core/encoding.h"
#include "core/file_ops.h"
#include "core/paths.h"
#include "designer/canvas_render.h"
#include "designer/design_cipher.h"
#include "designer/design_file.h"

namespace lum {

namespace {

const std::string& dialog_title() {
  static const std::string t = G("输入保存文件名：");
  return t;
}
const std::string& dialog_filter() {
  static const std::string t = G("模板文件|*.ini");
  return t;
}
// Design files are a few hundred bytes; anything far larger is no design.
constexpr size_t kMaxDesignFile = size_t{1} << 20;

}  // namespace

void save_design(DesignerModel& m, IDialogs& dialogs) {
  std::string chosen =
      dialogs.save_file(dialog_title(), dialog_filter(), folder_of(m.design_file), m.design_file);
  if (chosen.empty()) return;
  m.design_file = chosen;
  // The records are taken with each system label selected in turn.
  m.set_selected(m.album_label().id);
  m.set_selected(m.track_label().id);
  std::string plain = design_text(m.album_label(), m.track_label(), m.background_file);
  std::string target = extension_of(chosen) == "ini" ? chosen : chosen + ".ini";
  fs::write_file(target, design_cipher_encode(plain));
}

bool load_design(DesignerModel& m, IDialogs& dialogs) {
  auto chosen = dialogs.open_files(dialog_title(), dialog_filter(), folder_of(m.design_file), false);
  if (chosen.empty() || chosen.front().empty()) return false;
  m.design_file = chosen.front();
  // Only a plain file: a FIFO chosen in the dialog would hold the window up.
  auto bytes = fs::read_plain_file(chosen.front(), kMaxDesignFile + 1);
  if (!bytes || bytes->size() > kMaxDesignFile) return false;
  return apply_design(m, *bytes);
}

bool apply_design(DesignerModel& m, const std::string& file_contents) {
  auto plain = design_cipher_decode(file_contents);
  if (!plain) return false;
  auto records = design_records(*plain);
  if (records.size() != 3) return false;
  m.set_selected(m.album_label().id);
  apply_label_record(records[0], m.album_label());
  m.set_selected(m.track_label().id);
  apply_label_record(records[1], m.track_label());
  m.background_file = records[2];
  m.canvas(CanvasKind::Design).picture = read_picture_file(records[2]);
  m.notify();
  return true;
}

}  // namespace lum
