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
#include "core/long_command.h"
#include "core/row_run.h"
#include "core/track_title.h"
#include "core/open_or_tell.h"
#include "musiclist/checked_rows.h"
#include "probe/stream_columns.h"

namespace lum {

namespace {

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
        folder_(target.folder(ctx.paths.output_root)),
        leftovers_(encoder_folders(ctx.paths.output_root)) {}

  void run() {
    const int rows = ctx_.list.row_count();
    for (int row = 0; row < rows; ++row) sources_.add(ctx_.list.cell(row, kColPath));
    check_encoder_installed(ctx_.apps, ctx_.dialogs, ctx_.shell, target_);
    runner_.clear_stop();
    // The SurCode encoders are applications driven through their one window:
    // their rows go one at a time.
    const bool surcode = target_.encoder == EncoderKind::SurCodeDts ||
                         target_.encoder == EncoderKind::SurCodeMlp;
    RowRun run(runner_, ctx_.panel, checked_rows(ctx_.list), RowLabels::WhenIdle::Empty,
               surcode ? RowRun::Jobs::OneAtATime : RowRun::Jobs::SideBySide);
    run_ = &run;
    ctx_.panel.show();
    ctx_.panel.process_events();

    ends_.assign(static_cast<size_t>(rows), Outcome::done());
    paths_.assign(static_cast<size_t>(rows), std::string());
    run.go([this](int row) { start_row(row); });
    finish(rows, run.places());
  }

 private:
  void set_status(int row, const char* utf8) {
    if (row < ctx_.list.row_count()) ctx_.list.set_cell(row, kColStatus, G(utf8));
  }
  // From a row's job: shown on the interface thread, in the job's order.
  void show_stream(int row, const StreamInfo& info) override {
    run_->post([this, row, info] {
      if (row < ctx_.list.row_count()) write_stream_columns(ctx_.list, row, info);
    });
  }
  void show_dtswav(int row, const StreamInfo& info) override {
    run_->post([this, row, info] {
      if (row >= ctx_.list.row_count()) return;
      ctx_.list.set_cell(row, kColFormat, info.format);
      ctx_.list.set_cell(row, kColChannels, info.channels);
    });
  }
  void say(int row, const std::string& text) override {
    run_->post([this, row, text] { run_->say(row, text); });
  }
  void remove_unless_source(const std::string& path) { sources_.remove_unless_source(path); }

  // On the interface thread, in row order: the questions and the row's first
  // texts; then its chain goes to the pool.
  void start_row(int row) {
    const std::string path = ctx_.list.cell(row, kColPath);
    sources_.add(path);  // a row edited while a tool ran
    const std::string title = track_title_from_path(path, false);
    const std::string output = target_.file_in(folder_, title);
    // Two rows of one title write one output: the later waits for the
    // earlier, and then finds its output there, as one after the other.
    while (outputs_in_work_.count(output) > 0) run_->wait_for_any();
    if (run_->stopped() || row >= ctx_.list.row_count()) return;

    if (replace_existing_() && fs::exists(output)) remove_unless_source(output);
    set_status(row, "正在转换…");
    if (fs::exists(output)) {
      set_status(row, "已经存在！");
      run_->passed(row);
      return;
    }
    paths_[static_cast<size_t>(row)] = path;
    outputs_in_work_.insert(output);
    run_->say(row, title + G("：正在检测曲目编码信息……"));
    RowWork work{row, path, title, output, ctx_.list.cell(row, kColFormat), {}};
    run_->start(
        row,
        [this, work](IToolRunner& runner, int slot) mutable {
          work.temp_wav = folder_ + temp_wav_name(slot);
          ends_[static_cast<size_t>(work.row)] =
              convert_row(runner, work, {target_, tools_, folder_, surcode_, sources_, *this});
        },
        [this, work] { end_row(work); });
  }

  void end_row(const RowWork& work) {
    outputs_in_work_.erase(work.output);
    switch (ends_[static_cast<size_t>(work.row)].end()) {
      case Outcome::End::Done: set_status(work.row, "转换成功！"); break;
      case Outcome::End::Failed:
      // A stopped row keeps nothing and counts as not converted, but it is
      // not listed as a failure, since its source is not at fault.
      case Outcome::End::Stopped: set_status(work.row, "转换失败！"); break;
    }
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
      if (!paths_[static_cast<size_t>(row)].empty() && ends_[static_cast<size_t>(row)].is_failed())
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
  RowRun* run_ = nullptr;
  std::vector<Outcome> ends_;          // per row, written by its job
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
