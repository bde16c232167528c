#include "convert/extract_tracks.h"

#include <memory>
#include <set>

#include "convert/encoder_leftovers.h"
#include "convert/list_column.h"
#include "convert/tool_commands.h"
#include "core/encoding.h"
#include "core/file_ops.h"
#include "core/long_command.h"
#include "core/output_tree.h"
#include "core/row_run.h"
#include "core/track_title.h"
#include "musiclist/checked_rows.h"
#include "musiclist/empty_list.h"
#include "core/open_or_tell.h"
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

// One row's chain, on a worker: the probes, then eac3to's split, or
// Tranzcode's and its files renamed. True unless 停止 came during it.
bool extract_row(IToolRunner& runner, const std::string& tools, const std::string& path,
                 const std::string& tracks, const std::string& title) {
  StreamInfo info;
  const StopDuring stop(runner);
  probe_with_eac3to(runner, tools, path, info);
  const bool dtswav = !stop.happened() && is_dtswav_candidate(path, info) &&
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
  return !stop.happened();
}

class ExtractionRun {
 public:
  ExtractionRun(CommandContext& ctx, RowRun& run, const std::string& tracks)
      : ctx_(ctx), list_(ctx.list), run_(run), tracks_(tracks) {}

  // In row order on the interface thread; the tools go to the pool.
  void start_row(int row) {
    const std::string path = list_.cell(row, kColPath);
    const std::string title = track_title_from_path(path, false);
    // Two rows of one title write the same files: one after the other.
    while (titles_in_work_.count(title) > 0) run_.wait_for_any();
    if (run_.stopped() || row >= list_.row_count()) return;

    list_.set_cell(row, kColStatus, G("提取音轨…"));
    run_.say(row, G("正提取 ") + title + G(" 音轨数据……"));
    titles_in_work_.insert(title);
    auto whole = std::make_shared<bool>(false);
    run_.start(
        row,
        [whole, path, title, tools = ctx_.paths.tools_folder(), tracks = tracks_](IToolRunner& runner, int) {
          *whole = extract_row(runner, tools, path, tracks, title);
        },
        [this, row, title, whole] {
          titles_in_work_.erase(title);
          if (!*whole) remove_speaker_files(title);
          if (row < list_.row_count()) list_.set_cell(row, kColStatus, G(*whole ? "提取完成！" : "转换失败！"));
        });
  }

 private:
  // Stopped half-way: none of the track's speaker files is kept (but never a
  // music file of the list that happens to bear such a name).
  void remove_speaker_files(const std::string& title) {
    for (int c = 0; c < 6; ++c)
      for (const std::string& name : {tracks_ + title + "." + kChannelNames[c] + ".wav",
                                      tracks_ + title + "-" + kTranzcodeChannelNames[c] + ".wav"})
        if (!list_holds(list_, name)) fs::remove_file(name);
  }

  CommandContext& ctx_;
  MusicList& list_;
  RowRun& run_;
  const std::string tracks_;
  std::set<std::string> titles_in_work_;
};

}  // namespace

void extract_tracks(CommandContext& ctx) {
  LongCommand guard(ctx.command_running);
  if (!guard) return;

  MusicList& list = ctx.list;
  clear_list_column(list, kColStatus);
  if (!list_has_music_or_say_so(list, ctx.dialogs)) return;
  const std::string tracks = output_tree::folder(ctx.paths.output_root, output_tree::kChannelTracks);
  const TextFileSweep leftovers({tracks});
  ctx.runner.clear_stop();
  ctx.panel.show();

  RowRun rows(ctx.runner, ctx.panel, checked_rows(list), RowLabels::WhenIdle::KeepText);
  ExtractionRun run(ctx, rows, tracks);
  rows.go([&](int row) { run.start_row(row); });
  leftovers.sweep();
  ctx.panel.hide();
  open_or_tell(ctx.shell, ctx.dialogs, tracks);
}

}  // namespace lum
