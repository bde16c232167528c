/*
 * Renames the file behind each list row from top to bottom and stores the new path in the row. The
 * busy guard, the empty-list check and the question come first, so no file is touched before a
 * Yes. Each new path depends on the old path and the row's position.
 */
#include "convert/tidy_track_names.h"

#include "core/encoding.h"
#include "core/file_ops.h"
#include "core/gbk_text.h"
#include "core/long_command.h"
#include "core/paths.h"
#include "core/track_title.h"
#include "musiclist/empty_list.h"

namespace lum {

namespace {

std::string running_number(int n) {
  std::string digits = text::number_text(n);
  // Pads on the left only: 7 becomes "07", while 123 stays "123".
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  return digits;
}

std::string tidy_name(const std::string& path) {
  return text::trim(track_title_from_path(path, true));
}

}  // namespace

std::string tidied_track_path(const std::string& path, int row_number) {
  // extension_of lower-cases before it turns full-width letters into ASCII
  // ones; lower-case once more so the new name is always lower case.
  return folder_of(path) + running_number(row_number) + "." + tidy_name(path) + "." +
         text::to_lower(extension_of(path));
}

void tidy_track_names(CommandContext& ctx) {
  LongCommand guard(ctx.command_running);
  if (!guard) return;

  MusicList& list = ctx.list;
  if (!list_has_music_or_say_so(list, ctx.dialogs)) return;
  if (ctx.dialogs.message(G("删除曲目名称中无用字符，文件会被重命名，你确定吗？"), "",
                          MessageIcon::Question, MessageButtons::YesNo) != MessageAnswer::Yes)
    return;

  ctx.runner.clear_stop();
  ctx.panel.show();
  const int rows = list.row_count();
  for (int row = 0; row < rows; ++row) {
    // Events served in an earlier pass may have shortened the list since `rows` was counted.
    if (row >= list.row_count()) break;
    ctx.panel.begin_row(row, row + 1, rows);
    const std::string path = list.cell(row, kColPath);
    const std::string new_path = tidied_track_path(path, row + 1);
    ctx.panel.set_text(G("曲目（") + track_title_from_path(path, false) + G("）更名为（") +
                       tidy_name(path) + G("）"));
    ctx.panel.process_events();
    // An already tidy path skips the move, which would fail because the target exists.
    if (new_path == path || fs::move_file(path, new_path)) list.set_cell(row, kColPath, new_path);
    // Tested after the row is updated, so a stop leaves file and row in step.
    if (ctx.runner.stop_requested()) break;
  }
  ctx.panel.hide();
}

}  // namespace lum
