#include "convert/conversion_row.h"

#include "convert/tool_commands.h"
#include "core/encoding.h"
#include "core/file_ops.h"
#include "core/paths.h"
#include "probe/eac3to_probe.h"
#include "probe/tranzcode_probe.h"
#include "probe/tranzcode_report.h"

namespace lum {

namespace {

bool has_content(const std::string& path) { return fs::size_of(path) > 0; }

class RowChain {
 public:
  RowChain(IToolRunner& runner, const RowWork& work, const ConversionRowContext& t)
      : runner_(runner), w_(work), t_(t), row_stop_(runner) {}

  Outcome run() {
    StreamInfo info;
    probe_with_eac3to(runner_, t_.tools, w_.path, info);
    if (stopped()) return abandon();
    t_.view.show_stream(w_.row, info);
    double channels = channel_count_of(info);
    const long long rate = sample_rate_hz_of(info);

    std::string source = w_.path;
    bool dtswav = false;
    bool pre_step_ran = true;
    if (extension_of(w_.path) == "ape") {
      t_.view.say(w_.row, w_.title + G("：正在分析音轨数据……"));
      t_.sources.remove_unless_source(w_.temp_wav);
      pre_step_ran = run_tool(ape_decode_command(t_.tools, w_.path, w_.temp_wav));
      source = w_.temp_wav;
    } else if (is_dtswav_candidate(w_.path, info)) {
      t_.view.say(w_.row, w_.title + G("：正在分析音轨数据……"));
      dtswav = probe_with_tranzcode(runner_, t_.tools, w_.path, info);
      if (stopped()) return abandon();
      if (dtswav) {
        t_.view.show_dtswav(w_.row, info);
        channels = channel_count_of(info);
        // SurCode CD Pro DTS takes the DTSWAV file as it is.
        if (t_.target.id != TargetId::DtsCd) {
          t_.view.say(w_.row, w_.title + G("：还原DTSWAV格式音轨数据，请耐心等候……"));
          t_.sources.remove_unless_source(w_.temp_wav);
          pre_step_ran = run_tool(dtswav_restore_command(t_.tools, w_.path, w_.temp_wav));
          source = w_.temp_wav;
        }
      }
    }

    t_.view.say(w_.row, w_.title + t_.target.progress_text());
    // The format column as the probes left it.
    const std::string format_column =
        dtswav || !info.format.empty() ? info.format : w_.format_column;
    bool done = false;
    if (t_.target.already_in_form(TrackForm{info, dtswav, format_column})) {
      done = fs::copy_file(w_.path, w_.output);
    } else if (pre_step_ran) {
      done = encode(source, channels, rate);
    }
    if (stopped()) return abandon();
    // A cut-short copy, a tool that died half-way or one that claimed success
    // and wrote nothing may have left something under the output name: it is
    // not the track, and kept it would pass for one on the next run.
    const bool converted = done && has_content(w_.output);
    if (!converted) t_.sources.remove_unless_source(w_.output);
    return converted ? Outcome::done() : Outcome::failed();
  }

  // False when a step failed; the output file then decides nothing.
  bool encode(const std::string& source, double channels, long long rate) {
    const std::string& title = w_.title;
    if (t_.target.encoder == EncoderKind::SurCodeDts) return t_.surcode.encode_dts(source, title);
    if (t_.target.encoder == EncoderKind::SurCodeMlp) return t_.surcode.encode_mlp(source, title, rate);
    EncoderSteps steps = encoder_steps(t_.tools, t_.target, source, t_.folder, title, channels, rate);
    bool ok = true;
    for (const auto& c : steps.commands) {
      ok = run_tool(c);
      if (!ok) break;
    }
    if (!steps.intermediate.empty()) t_.sources.remove_unless_source(steps.intermediate);
    return ok;
  }

 private:
  // 停止 was pressed during this row: it ended the row's running tool, or
  // the SurCode application (which runs outside the tool runner) gave up.
  bool stopped() const { return row_stop_.happened(); }
  // False when the step was refused, or its tool was killed, stopped or
  // exited with a failure: whatever it left is not the finished work, and
  // the track's later steps are not run. A stopped tool's output is removed.
  bool run_tool(const ToolCommand& c) {
    if (!c.files.empty() && t_.sources.is_source(c.files.back())) return false;
    const bool ok = runner_.execute(c, false).end.succeeded();
    if (!stopped()) return ok;
    if (!c.files.empty()) t_.sources.remove_unless_source(c.files.back());
    return false;
  }
  // Nothing of a stopped row is kept.
  Outcome abandon() {
    t_.sources.remove_unless_source(w_.output);
    return Outcome::stopped();
  }

  IToolRunner& runner_;
  const RowWork& w_;
  const ConversionRowContext& t_;
  const StopDuring row_stop_;
};

}  // namespace

Outcome convert_row(IToolRunner& runner, const RowWork& work, const ConversionRowContext& t) {
  return RowChain(runner, work, t).run();
}

}  // namespace lum
