#include "convert/convert_music.h"

#include <algorithm>
#include <set>
#include <vector>

#include "convert/conversion_row.h"
#include "convert/conversion_target.h"
#include "convert/encoder_leftovers.h"
#include "convert/list_column.h"
#include "convert/music_sources.h"
#include "convert/output_format.h"
#include "convert/tool_commands.h"
#include "core/encoding.h"
#include "core/file_ops.h"
#include "core/job_pool.h"
#include "core/long_command.h"
#include "core/row_labels.h"
#include "core/run_progress.h"
#include "core/track_title.h"
#include "core/open_or_tell.h"
#include "probe/stream_columns.h"

namespace lum {

namespace {

// A row that ends without a job.
constexpr int kNoSlot = -1;

class ConversionRun : public IRowView {
 public:
  ConversionRun(CommandContext& ctx, const ConversionTarget& target,
                const std::function<bool()>& replace_existing, ISurCodeEncoder& surcode)
      : ctx_(ctx),
        target_(target),
        replace_existing_(replace_existing),
        surcode_(surcode),
        runner_(ctx.runner),
        tools_(ctx.paths.tools_folder()),
        folder_(ctx.paths.output_root + G(target.subfolder)),
        leftovers_(encoder_folders(ctx.paths.output_root)),
        labels_(ctx.panel, RowLabels::WhenIdle::Empty) {}

  void run() {
    const int rows = ctx_.list.row_count();
    for (int row = 0; row < rows; ++row) sources_.add(ctx_.list.cell(row, kColPath));
    if (target_.index() <= 3) check_encoder_installed(ctx_.apps, ctx_.dialogs, ctx_.shell, target_.index());
    runner_.clear_stop();
    // The SurCode encoders are applications driven through their one window:
    // their rows go one at a time.
    const bool surcode = target_.encoder == EncoderKind::SurCodeDts ||
                         target_.encoder == EncoderKind::SurCodeMlp;
    int count = 0;
    for (int row = 0; row < rows; ++row) count += ctx_.list.is_checked(row) ? 1 : 0;
    JobPool pool(runner_, surcode ? 1 : job_count(count));
    pool_ = &pool;
    ctx_.panel.show();
    ctx_.panel.process_events();

    RunProgress progress(ctx_.panel, count);
    progress_ = &progress;
    ends_.assign(static_cast<size_t>(rows), RowEnd::Converted);
    paths_.assign(static_cast<size_t>(rows), std::string());
    for (int row = 0; row < rows; ++row) {
      if (runner_.stop_requested()) break;
      // Rows removed while a tool ran are simply not there any more.
      if (row >= ctx_.list.row_count()) break;
      if (ctx_.list.is_checked(row)) {
        start_row(row);
      } else if (pool.running() == 0) {
        labels_.row_ended(row);
      }
    }
    pool.wait_for_all();
    finish(rows, pool.size());
  }

 private:
  void set_status(int row, const char* utf8) {
    if (row < ctx_.list.row_count()) ctx_.list.set_cell(row, kColStatus, G(utf8));
  }
  // From a row's job: shown on the interface thread, in the job's order.
  void show_stream(int row, const StreamInfo& info) override {
    pool_->post([this, row, info] {
      if (row < ctx_.list.row_count()) write_stream_columns(ctx_.list, row, info);
    });
  }
  void show_dtswav(int row, const StreamInfo& info) override {
    pool_->post([this, row, info] {
      if (row >= ctx_.list.row_count()) return;
      ctx_.list.set_cell(row, kColFormat, info.format);
      ctx_.list.set_cell(row, kColChannels, info.channels);
    });
  }
  void say(int row, const std::string& text) override {
    pool_->post([this, row, text] { labels_.say(row, text); });
  }
  void remove_unless_source(const std::string& path) { sources_.remove_unless_source(path); }

  // On the interface thread, in row order: the questions and the row's first
  // texts; then its chain goes to the pool.
  void start_row(int row) {
    const std::string path = ctx_.list.cell(row, kColPath);
    sources_.add(path);  // a row edited while a tool ran
    const std::string title = track_title_from_path(path, false);
    const std::string output = folder_ + title + "." + target_.extension;
    // Two rows of one title write one output: the later waits for the
    // earlier, and then finds its output there, as one after the other.
    while (outputs_in_work_.count(output) > 0) pool_->wait_for_any();
    while (pool_->full()) pool_->wait_for_any();
    if (runner_.stop_requested() || row >= ctx_.list.row_count()) return;

    if (replace_existing_() && fs::exists(output)) remove_unless_source(output);
    set_status(row, "正在转换…");
    if (fs::exists(output)) {
      progress_->started(row, kNoSlot);
      set_status(row, "已经存在！");
      progress_->finished(kNoSlot);
      labels_.row_ended(row);
      return;
    }
    paths_[static_cast<size_t>(row)] = path;
    outputs_in_work_.insert(output);
    const int slot = pool_->free_slot();
    progress_->started(row, slot);
    labels_.say(row, title + G("：正在检测曲目编码信息……"));
    const RowWork work{row, path, title, output, ctx_.list.cell(row, kColFormat),
                       folder_ + temp_wav_name(slot)};
    pool_->start(
        [this, work](IToolRunner& runner, int) {
          ends_[static_cast<size_t>(work.row)] =
              convert_row(runner, work, {target_, tools_, folder_, surcode_, sources_, *this});
        },
        [this, slot](int percent) { progress_->advanced(slot, percent); },
        [this, work, slot] {
          progress_->finished(slot);
          end_row(work);
        });
  }

  void end_row(const RowWork& work) {
    outputs_in_work_.erase(work.output);
    switch (ends_[static_cast<size_t>(work.row)]) {
      case RowEnd::Converted: set_status(work.row, "转换成功！"); break;
      case RowEnd::Failed:
      // A stopped row keeps nothing and counts as not converted, but it is
      // not listed as a failure, since its source is not at fault.
      case RowEnd::Stopped: set_status(work.row, "转换失败！"); break;
    }
    labels_.row_ended(work.row);
  }

  void finish(int rows, int places) {
    ctx_.panel.hide();
    for (int slot = 0; slot < places; ++slot) remove_unless_source(folder_ + temp_wav_name(slot));
    leftovers_.sweep();

    // A stopped run says so: its rows after the stop were never converted.
    const std::string question =
        runner_.stop_requested()
            ? G("已停止转换为") + target_.extension + G("格式，未完成的曲目没有保留，是否查看已转换的文件？")
            : G("转换为") + target_.extension + G("格式完成,是否立即查看？");
    if (ctx_.dialogs.message(question, "", MessageIcon::Question, MessageButtons::YesNo) ==
        MessageAnswer::Yes)
      open_or_tell(ctx_.shell, ctx_.dialogs, folder_);

    // In row order, whatever order the rows ended in.
    std::string failed_tracks;
    for (int row = 0; row < rows; ++row)
      if (!paths_[static_cast<size_t>(row)].empty() && ends_[static_cast<size_t>(row)] == RowEnd::Failed)
        failed_tracks += paths_[static_cast<size_t>(row)] + "\r\n";
    if (!failed_tracks.empty()) {
      const std::string list_file = ctx_.program_folder + G("失败曲目.txt");
      fs::write_file(list_file,
                     G("下列曲目转换失败，原因可能是原文件编码错误，可尝试试重新转换或者用千千静听转为WAV后再试：") +
                         "\r\n\r\n" + failed_tracks);
      open_or_tell(ctx_.shell, ctx_.dialogs, list_file);
    }
  }

  CommandContext& ctx_;
  const ConversionTarget& target_;
  const std::function<bool()>& replace_existing_;
  ISurCodeEncoder& surcode_;
  IToolRunner& runner_;
  const std::string tools_;
  const std::string folder_;
  MusicSources sources_;
  const TextFileSweep leftovers_;     // the text files there before the run
  RowLabels labels_;
  JobPool* pool_ = nullptr;
  RunProgress* progress_ = nullptr;
  std::vector<RowEnd> ends_;           // per row, written by its job
  std::vector<std::string> paths_;     // per row that went into work
  std::set<std::string> outputs_in_work_;
};

}  // namespace

void convert_music(CommandContext& ctx, int target_index,
                   const std::function<bool()>& replace_existing, ISurCodeEncoder& surcode) {
  LongCommand guard(ctx.command_running);
  if (!guard) return;

  clear_list_column(ctx.list, kColStatus);
  if (ctx.list.row_count() == 0) {
    ctx.dialogs.message(G("请先添加音乐文件！"), G("提示"), MessageIcon::Information,
                        MessageButtons::Ok);
    return;
  }
  // No target chosen: there is nothing to convert into.
  if (!is_target_index(target_index)) return;
  ConversionRun(ctx, conversion_target(target_index), replace_existing, surcode).run();
}

}  // namespace lum
