#include "convert/extract_tracks.h"

#include "convert/encoder_leftovers.h"
#include "convert/list_column.h"
#include "convert/tool_commands.h"
#include "core/encoding.h"
#include "core/long_command.h"
#include "core/track_title.h"
#include "platform/file_ops.h"
#include "probe/eac3to_probe.h"
#include "probe/tranzcode_probe.h"
#include "probe/tranzcode_report.h"
#include "musiclist/empty_list.h"
#include "musiclist/open_or_tell.h"

namespace lum {

void extract_tracks(CommandContext& ctx) {
  LongCommand guard(ctx.state.command_running);
  if (!guard) return;

  MusicList& list = ctx.list;
  clear_list_column(list, kColStatus);
  if (!list_has_music_or_say_so(list, ctx.dialogs)) return;
  const std::string tracks = tracks_folder(ctx.state.output_root);
  const std::string tools = ctx.state.tools_folder();
  const TextFileSweep leftovers({tracks});
  ctx.state.stop_requested = false;
  ctx.panel.show();

  const int rows = list.row_count();
  for (int row = 0; row < rows; ++row) {
    if (row >= list.row_count()) break;
    if (list.is_checked(row)) {
      const std::string path = list.cell(row, kColPath);
      list.set_cell(row, kColStatus, G("提取音轨…"));
      const std::string title = track_title_from_path(path, false);
      ctx.panel.set_text(G("正提取 ") + title + G(" 音轨数据……"));
      ctx.panel.process_events();

      StreamInfo info;
      probe_with_eac3to(ctx.runner, ctx.state, path, info);
      bool dtswav = is_dtswav_candidate(path, info) &&
                    probe_with_tranzcode(ctx.runner, ctx.state, path, info);
      if (dtswav) {
        ctx.runner.run(dtswav_track_extraction_command(tools, path, tracks, title), false);
        for (int c = 0; c < 6; ++c)
          fs::move_file(tracks + title + "-" + kTranzcodeChannelNames[c] + ".wav",
                        tracks + title + "." + kChannelNames[c] + ".wav");
      } else {
        ctx.runner.run(track_extraction_command(tools, path, tracks, title), false);
      }
      list.set_cell(row, kColStatus, G("提取完成！"));
    }
    if (ctx.state.stop_requested) break;
  }

  leftovers.sweep();
  ctx.panel.hide();
  open_or_tell(ctx.shell, ctx.dialogs, tracks);
}

}  // namespace lum
