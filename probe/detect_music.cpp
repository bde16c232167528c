#include "probe/detect_music.h"

#include <memory>

#include "core/encoding.h"
#include "core/job_pool.h"
#include "core/long_command.h"
#include "core/row_labels.h"
#include "core/run_progress.h"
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

class DetectionRun {
 public:
  DetectionRun(CommandContext& ctx, JobPool& pool, int count)
      : ctx_(ctx), list_(ctx.list), pool_(pool), progress_(ctx.panel, count), labels_(ctx.panel, RowLabels::WhenIdle::KeepText) {}

  // In row order on the interface thread; the probes go to the pool.
  void start_row(int row) {
    const std::string path = list_.cell(row, kColPath);
    const std::string status = list_.cell(row, kColStatus);
    const int slot = pool_.free_slot();
    progress_.started(row, slot);
    list_.set_cell(row, kColStatus, G("检测音乐…"));
    labels_.say(row, G("正检测 ") + track_title_from_path(path, false) + G(" 音乐信息……"));

    auto probed = std::make_shared<Probed>();
    const std::string tools = ctx_.paths.tools_folder();
    pool_.start(
        [probed, path, tools](IToolRunner& runner, int) {
          const StopDuring stop(runner);
          probe_with_eac3to(runner, tools, path, probed->info);
          if (!stop.happened() && is_dtswav_candidate(path, probed->info))
            probe_with_tranzcode(runner, tools, path, probed->info);
          probed->stopped = stop.happened();
        },
        [this, slot](int percent) { progress_.advanced(slot, percent); },
        [this, row, slot, status, probed] {
          progress_.finished(slot);
          // Rows removed while a tool ran are simply not there any more.
          if (row < list_.row_count()) {
            if (probed->stopped) {
              // A probe cut short tells nothing sure: the row stays as it was.
              list_.set_cell(row, kColStatus, status);
            } else {
              write_stream_columns(list_, row, probed->info);
              list_.set_cell(row, kColStatus, G("检测完成！"));
            }
          }
          labels_.row_ended(row);
        });
  }

 private:
  CommandContext& ctx_;
  MusicList& list_;
  JobPool& pool_;
  RunProgress progress_;
  RowLabels labels_;
};

}  // namespace

void detect_music(CommandContext& ctx) {
  LongCommand guard(ctx.command_running);
  if (!guard) return;

  MusicList& list = ctx.list;
  if (!list_has_music_or_say_so(list, ctx.dialogs)) return;
  IToolRunner& runner = ctx.runner;
  runner.clear_stop();
  ctx.panel.show();

  const int rows = list.row_count();
  auto wanted = [&](int row) { return list.is_checked(row) && list.cell(row, kColChannels).empty(); };
  int count = 0;
  for (int row = 0; row < rows; ++row) count += wanted(row) ? 1 : 0;
  JobPool pool(runner, job_count(count));
  DetectionRun run(ctx, pool, count);
  for (int row = 0; row < rows; ++row) {
    while (pool.full()) pool.wait_for_any();
    if (runner.stop_requested() || row >= list.row_count()) break;
    if (wanted(row)) run.start_row(row);
  }
  pool.wait_for_all();
  ctx.panel.hide();
}

}  // namespace lum
