#include "probe/detect_music.h"

#include <algorithm>

#include "core/encoding.h"
#include "core/long_command.h"
#include "core/progress_feed.h"
#include "core/track_title.h"
#include "musiclist/empty_list.h"
#include "probe/eac3to_probe.h"
#include "probe/stream_columns.h"
#include "probe/tranzcode_probe.h"
#include "probe/tranzcode_report.h"

namespace lum {

void detect_music(CommandContext& ctx) {
  LongCommand guard(ctx.command_running);
  if (!guard) return;

  MusicList& list = ctx.list;
  if (!list_has_music_or_say_so(list, ctx.dialogs)) return;
  IToolRunner& runner = ctx.runner;
  const std::string tools = ctx.paths.tools_folder();
  runner.clear_stop();
  ProgressFeed feed(ctx.runner, ctx.panel);
  ctx.panel.show();

  StreamInfo info;
  const int rows = list.row_count();
  auto wanted = [&](int row) { return list.is_checked(row) && list.cell(row, kColChannels).empty(); };
  int count = 0, index = 0;
  for (int row = 0; row < rows; ++row) count += wanted(row) ? 1 : 0;
  for (int row = 0; row < rows; ++row) {
    // Rows removed while a tool ran are simply not there any more.
    if (row >= list.row_count()) break;
    if (wanted(row)) {
      const std::string path = list.cell(row, kColPath);
      const std::string status = list.cell(row, kColStatus);
      ctx.panel.begin_row(row, ++index, std::max(count, index));
      list.set_cell(row, kColStatus, G("检测音乐…"));
      ctx.panel.set_text(G("正检测 ") + track_title_from_path(path, false) + G(" 音乐信息……"));
      ctx.panel.process_events();

      const StopDuring stop(runner);
      probe_with_eac3to(runner, tools, path, info);
      if (!stop.happened() && is_dtswav_candidate(path, info))
        probe_with_tranzcode(runner, tools, path, info);
      if (stop.happened()) {
        // A probe cut short tells nothing sure: the row stays as it was.
        list.set_cell(row, kColStatus, status);
        break;
      }
      write_stream_columns(list, row, info);
      list.set_cell(row, kColStatus, G("检测完成！"));
      ctx.panel.set_progress(100);
    }
    if (runner.stop_requested()) break;
  }
  ctx.panel.hide();
}

}  // namespace lum
