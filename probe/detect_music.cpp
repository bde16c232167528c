#include "probe/detect_music.h"

#include <memory>

#include "core/encoding.h"
#include "core/long_command.h"
#include "core/row_run.h"
#include "core/track_title.h"
#include "musiclist/empty_list.h"
#include "probe/eac3to_probe.h"
#include "probe/stream_columns.h"
#include "probe/tranzcode_probe.h"
#include "probe/tranzcode_report.h"

namespace lum {

namespace {

// What a row's probes found; filled by its job.
struct Probed {
  StreamInfo info;
  bool stopped = false;
};

// One row's probes, on a worker: the row's columns get what they found, or
// stay as they were when 停止 cut them short.
void start_detection(CommandContext& ctx, RowRun& run, int row) {
  MusicList& list = ctx.list;
  const std::string path = list.cell(row, kColPath);
  const std::string status = list.cell(row, kColStatus);
  list.set_cell(row, kColStatus, G("检测音乐…"));
  run.say(row, G("正检测 ") + track_title_from_path(path, false) + G(" 音乐信息……"));

  auto probed = std::make_shared<Probed>();
  run.start(
      row,
      [probed, path, tools = ctx.paths.tools_folder()](IToolRunner& runner, int) {
        const StopDuring stop(runner);
        probe_with_eac3to(runner, tools, path, probed->info);
        if (!stop.happened() && is_dtswav_candidate(path, probed->info))
          probe_with_tranzcode(runner, tools, path, probed->info);
        probed->stopped = stop.happened();
      },
      [&list, row, status, probed] {
        // Rows removed while a tool ran are simply not there any more.
        if (row >= list.row_count()) return;
        if (probed->stopped) {
          // A probe cut short tells nothing sure: the row stays as it was.
          list.set_cell(row, kColStatus, status);
        } else {
          write_stream_columns(list, row, probed->info);
          list.set_cell(row, kColStatus, G("检测完成！"));
        }
      });
}

}  // namespace

void detect_music(CommandContext& ctx) {
  LongCommand guard(ctx.command_running);
  if (!guard) return;

  MusicList& list = ctx.list;
  if (!list_has_music_or_say_so(list, ctx.dialogs)) return;
  ctx.runner.clear_stop();
  ctx.panel.show();

  // Rows whose stream is known already are not probed again.
  RowRun run(ctx.runner, ctx.panel,
             {[&] { return list.row_count(); },
              [&](int row) { return list.is_checked(row) && list.cell(row, kColChannels).empty(); }},
             RowLabels::WhenIdle::KeepText);
  run.go([&](int row) { start_detection(ctx, run, row); });
  ctx.panel.hide();
}

}  // namespace lum
