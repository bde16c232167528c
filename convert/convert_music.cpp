#include "convert/convert_music.h"

#include <algorithm>
#include <set>

#include "convert/conversion_target.h"
#include "convert/encoder_leftovers.h"
#include "convert/list_column.h"
#include "convert/output_format.h"
#include "convert/tool_commands.h"
#include "core/encoding.h"
#include "core/file_ops.h"
#include "core/long_command.h"
#include "core/paths.h"
#include "core/progress_feed.h"
#include "core/track_title.h"
#include "musiclist/open_or_tell.h"
#include "probe/eac3to_probe.h"
#include "probe/stream_columns.h"
#include "probe/tranzcode_probe.h"
#include "probe/tranzcode_report.h"

namespace lum {

namespace {

bool has_content(const std::string& path) { return fs::size_of(path) > 0; }

class ConversionRun {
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
        temp_wav_(folder_ + kTempWavName),
        leftovers_(encoder_folders(ctx.paths.output_root)) {}

  void run() {
    const int rows = ctx_.list.row_count();
    for (int row = 0; row < rows; ++row) sources_.insert(ctx_.list.cell(row, kColPath));
    if (target_.index() <= 3)
      check_encoder_installed(ctx_.apps, ctx_.dialogs, ctx_.shell, target_.index());
    runner_.clear_stop();
    ProgressFeed feed(ctx_.runner, ctx_.panel);
    ctx_.panel.show();
    ctx_.panel.process_events();

    int count = 0, index = 0;
    for (int row = 0; row < rows; ++row) count += ctx_.list.is_checked(row) ? 1 : 0;
    for (int row = 0; row < rows; ++row) {
      if (runner_.stop_requested()) break;
      // Rows removed while a tool ran are simply not there any more.
      if (row >= ctx_.list.row_count()) break;
      if (ctx_.list.is_checked(row)) {
        ctx_.panel.begin_row(row, ++index, std::max(count, index));
        convert_row(row);
      }
      say("");
    }
    finish();
  }

 private:
  void say(const std::string& text) {
    ctx_.panel.set_text(text);
    ctx_.panel.process_events();
  }
  void set_status(int row, const char* utf8) { ctx_.list.set_cell(row, kColStatus, G(utf8)); }
  // A music file of the list may lie in the target folder under the name of
  // another track's output, temporary or intermediate file: a tool never
  // writes onto it, and it is never deleted.
  // A step that would write onto one is not run, and the track's later
  // steps neither, since they would read that music in place of the track's.
  bool is_source(const std::string& path) const { return sources_.count(path) > 0; }
  // False when the step was refused, or its tool was killed, stopped or
  // exited with a failure: whatever it left is not the finished work, and
  // the track's later steps are not run. A stopped tool's output is removed.
  bool run_tool(const ToolCommand& c) {
    if (!c.files.empty() && is_source(c.files.back())) return false;
    const bool ok = runner_.execute(c, false).end.succeeded();
    if (!stopped()) return ok;
    if (!c.files.empty()) remove_unless_source(c.files.back());
    return false;
  }
  // 停止 was pressed during this row: it ended the row's running tool, or the
  // SurCode application (which runs outside the tool runner) gave up.
  bool stopped() const { return row_stop_.happened(); }
  // Nothing of a stopped row is kept; it counts as not converted, but it is
  // not listed as a failure, since its source is not at fault.
  void abandon_row(int row, const std::string& output) {
    remove_unless_source(output);
    set_status(row, "转换失败！");
  }
  void remove_unless_source(const std::string& path) {
    if (!is_source(path)) fs::remove_file(path);
  }

  void convert_row(int row) {
    const std::string path = ctx_.list.cell(row, kColPath);
    sources_.insert(path);  // a row edited while a tool ran
    row_stop_ = StopDuring(runner_);
    const std::string title = track_title_from_path(path, false);
    const std::string output = folder_ + title + "." + target_.extension;

    if (replace_existing_() && fs::exists(output)) remove_unless_source(output);
    set_status(row, "正在转换…");
    if (fs::exists(output)) {
      set_status(row, "已经存在！");
      return;
    }

    say(title + G("：正在检测曲目编码信息……"));
    StreamInfo info;
    probe_with_eac3to(runner_, tools_, path, info);
    if (stopped()) return abandon_row(row, output);
    write_stream_columns(ctx_.list, row, info);
    double channels = channel_count_of(info);
    const long long rate = sample_rate_hz_of(info);

    std::string source = path;
    bool dtswav = false;
    bool pre_step_ran = true;
    if (extension_of(path) == "ape") {
      ctx_.panel.set_text(title + G("：正在分析音轨数据……"));
      remove_unless_source(temp_wav_);
      pre_step_ran = run_tool(ape_decode_command(tools_, path, temp_wav_));
      source = temp_wav_;
    } else if (is_dtswav_candidate(path, info)) {
      say(title + G("：正在分析音轨数据……"));
      dtswav = probe_with_tranzcode(runner_, tools_, path, info);
      if (stopped()) return abandon_row(row, output);
      if (dtswav) {
        ctx_.list.set_cell(row, kColFormat, info.format);
        ctx_.list.set_cell(row, kColChannels, info.channels);
        channels = channel_count_of(info);
        // SurCode CD Pro DTS takes the DTSWAV file as it is.
        if (target_.id != TargetId::DtsCd) {
          say(title + G("：还原DTSWAV格式音轨数据，请耐心等候……"));
          remove_unless_source(temp_wav_);
          pre_step_ran = run_tool(dtswav_restore_command(tools_, path, temp_wav_));
          source = temp_wav_;
        }
      }
    }

    say(title + target_.progress_text());
    const std::string format_column = ctx_.list.cell(row, kColFormat);
    bool done = false;
    if (target_.already_in_form(TrackForm{info, dtswav, format_column})) {
      done = fs::copy_file(path, output);
    } else if (pre_step_ran) {
      done = encode(source, title, channels, rate);
    }
    if (stopped()) return abandon_row(row, output);
    // A cut-short copy or a tool that died half-way may have left something
    // under the output name: it is not the track.
    if (!done) remove_unless_source(output);

    if (done && has_content(output)) {
      set_status(row, "转换成功！");
    } else {
      set_status(row, "转换失败！");
      failed_tracks_ += path + "\r\n";
    }
  }

  // False when a step failed; the output file then decides nothing.
  bool encode(const std::string& source, const std::string& title, double channels,
              long long rate) {
    if (target_.encoder == EncoderKind::SurCodeDts || target_.encoder == EncoderKind::SurCodeMlp) {
      return target_.encoder == EncoderKind::SurCodeDts ? surcode_.encode_dts(source, title)
                                                        : surcode_.encode_mlp(source, title, rate);
    }
    EncoderSteps steps = encoder_steps(tools_, target_, source, folder_, title, channels, rate);
    bool ok = true;
    for (const auto& c : steps.commands) {
      ok = run_tool(c);
      if (!ok) break;
    }
    if (!steps.intermediate.empty()) remove_unless_source(steps.intermediate);
    return ok;
  }

  void finish() {
    ctx_.panel.hide();
    remove_unless_source(temp_wav_);
    leftovers_.sweep();

    if (ctx_.dialogs.message(G("转换为") + target_.extension + G("格式完成,是否立即查看？"), "",
                             MessageIcon::Question, MessageButtons::YesNo) == MessageAnswer::Yes)
      open_or_tell(ctx_.shell, ctx_.dialogs, folder_);

    if (!failed_tracks_.empty()) {
      const std::string list_file = ctx_.program_folder + G("失败曲目.txt");
      fs::write_file(list_file,
                     G("下列曲目转换失败，原因可能是原文件编码错误，可尝试试重新转换或者用千千静听转为WAV后再试：") +
                         "\r\n\r\n" + failed_tracks_);
      open_or_tell(ctx_.shell, ctx_.dialogs, list_file);
    }
  }

  CommandContext& ctx_;
  const ConversionTarget& target_;
  const std::function<bool()>& replace_existing_;
  ISurCodeEncoder& surcode_;
  IToolRunner& runner_;
  StopDuring row_stop_{runner_};
  const std::string tools_;
  const std::string folder_;
  const std::string temp_wav_;
  std::string failed_tracks_;
  std::set<std::string> sources_;  // every music file of the list
  const TextFileSweep leftovers_;   // the text files there before the run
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
