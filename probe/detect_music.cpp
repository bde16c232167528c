#include "probe/detect_music.h"

#include "core/encoding.h"
#include "core/long_command.h"
#include "core/track_title.h"
#include "probe/eac3to_probe.h"
#include "probe/stream_columns.h"
#include "probe/tranzcode_probe.h"
#include "probe/tranzcode_report.h"
#include "musiclist/empty_list.h"

namespace lum {

void detect_music(CommandContext& ctx) {
  LongCommand guard(ctx.state.command_running);
  if (!guard) return;

  MusicList& list = ctx.list;
  if (!list_has_music_or_say_so(list, ctx.dialogs)) return;
  ctx.state.stop_requested = false;
  ctx.panel.show();

  StreamInfo info;
  const int rows = list.row_count();
  for (int row = 0; row < rows; ++row) {
    // Rows removed while a tool ran are simply not there any more.
    if (row >= list.row_count()) break;
    if (list.is_checked(row) && list.cell(row, kColChannels).empty()) {
      const std::string path = list.cell(row, kColPath);
      list.set_cell(row, kColStatus, G("检测音乐…"));
      ctx.panel.set_text(G("正检测 ") + track_title_from_path(path, false) + G(" 音乐信息……"));
      ctx.panel.process_events();

      probe_with_eac3to(ctx.runner, ctx.state, path, info);
      if (is_dtswav_candidate(path, info)) probe_with_tranzcode(ctx.runner, ctx.state, path, info);
      write_stream_columns(list, row, info);
      list.set_cell(row, kColStatus, G("检测完成！"));
    }
    if (ctx.state.stop_requested) break;
  }
  ctx.panel.hide();
}

}  // namespace lum
