#include "convert/extract_tracks.h"

#include <algorithm>

#include "convert/encoder_leftovers.h"
#include "convert/list_column.h"
#include "convert/tool_commands.h"
#include "core/encoding.h"
#include "core/file_ops.h"
#include "core/long_command.h"
#include "core/output_tree.h"
#include "core/progress_feed.h"
#include "core/track_title.h"
#include "musiclist/empty_list.h"
#include "musiclist/open_or_tell.h"
#include "probe/eac3to_probe.h"
#include "probe/tranzcode_probe.h"
#include "probe/tranzcode_report.h"

namespace lum {

namespace {
bool list_holds(const MusicList& list, const std::string& path) {
  for (int r = 0; r < list.row_count(); ++r)
    if (list.cell(r, kColPath) == path) return true;
  return false;
}
}  // namespace

void extract_tracks(CommandContext& ctx) {
  LongCommand guard(ctx.command_running);
  if (!guard) return;

  MusicList& list = ctx.list;
  clear_list_column(list, kColStatus);
  if (!list_has_music_or_say_so(list, ctx.dialogs)) return;
  const std::string tracks = output_tree::folder(ctx.paths.output_root, output_tree::kTracks);
  const std::string tools = ctx.paths.tools_folder();
  const TextFileSweep leftovers({tracks});
  IToolRunner& runner = ctx.runner;
  runner.clear_stop();
  ProgressFeed feed(ctx.runner, ctx.panel);
  ctx.panel.show();

  const int rows = list.row_count();
  int count = 0, index = 0;
  for (int row = 0; row < rows; ++row) count += list.is_checked(row) ? 1 : 0;
  for (int row = 0; row < rows; ++row) {
    if (row >= list.row_count()) break;
    if (list.is_checked(row)) {
      ctx.panel.begin_row(row, ++index, std::max(count, index));
      const std::string path = list.cell(row, kColPath);
      list.set_cell(row, kColStatus, G("提取音轨…"));
      const std::string title = track_title_from_path(path, false);
      ctx.panel.set_text(G("正提取 ") + title + G(" 音轨数据……"));
      ctx.panel.process_events();

      StreamInfo info;
      const StopDuring stop(runner);
      probe_with_eac3to(runner, tools, path, info);
      bool dtswav = !stop.happened() && is_dtswav_candidate(path, info) &&
                    probe_with_tranzcode(runner, tools, path, info);
      if (stop.happened()) {
        // Stopped during a probe: no tool has written anything yet.
      } else if (dtswav) {
        runner.run(dtswav_track_extraction_command(tools, path, tracks, title), false);
        for (int c = 0; c < 6; ++c)
          fs::move_file(tracks + title + "-" + kTranzcodeChannelNames[c] + ".wav",
                        tracks + title + "." + kChannelNames[c] + ".wav");
      } else {
        runner.run(track_extraction_command(tools, path, tracks, title), false);
      }
      if (stop.happened()) {
        // Stopped half-way: none of the track's speaker files is kept (but
        // never a music file of the list that happens to bear such a name).
        for (int c = 0; c < 6; ++c)
          for (const std::string& name : {tracks + title + "." + kChannelNames[c] + ".wav",
                                          tracks + title + "-" + kTranzcodeChannelNames[c] + ".wav"})
            if (!list_holds(list, name)) fs::remove_file(name);
        list.set_cell(row, kColStatus, G("转换失败！"));
        break;
      }
      list.set_cell(row, kColStatus, G("提取完成！"));
    }
    if (runner.stop_requested()) break;
  }

  leftovers.sweep();
  ctx.panel.hide();
  open_or_tell(ctx.shell, ctx.dialogs, tracks);
}

}  // namespace lum
