/*
 * Settles what happens to one music file: a probe reads its format, a fitting file passes through
 * untouched, and any other is converted or left out with a reason. After each tool call a stop is
 * checked first, so it outranks whatever the tool returned.
 */
#include "disc/track_preparation.h"

#include "core/encoding.h"
#include "core/file_ops.h"
#include "core/gbk_text.h"
#include "disc/disc_format.h"
#include "probe/tranzcode_report.h"

namespace lum {

namespace {

// Keeps references to the job's path and title and to the preparation, so those must outlive it;
// it serves one prepare_track call.
class Preparation {
 public:
  Preparation(IToolRunner& runner, const TrackJob& job, const TrackPreparation& p)
      : runner_(runner), number_(job.number), path_(job.path), p_(p), stop_(runner),
        kind_name_(G(disc_kind_info(p.options.kind).kind_name)), title_(job.title) {}

  PreparedTrack run(bool auto_convert) {
    p_.say(title_ + G("：检测是否符合") + kind_name_ + G("格式要求……"));
    StreamInfo info = p_.probe.probe(runner_, path_);
    if (stopped()) return stop();
    // The false marks the user's own file, which must not be removed after the copy as a converted
    // one is.
    if (meets_disc_format(p_.options.kind, p_.options.sound, info)) return {Outcome::done(), path_, false};
    if (!auto_convert) {
      p_.say(title_ + G("：不符合") + kind_name_ + G("格式要求，已经被忽略！"));
      return left_out(G("不符合") + kind_name_ + G("格式要求（自动转换格式已关闭）"));
    }
    return convert(info);
  }

 private:
  bool stopped() const { return stop_.happened(); }
  static PreparedTrack stop() { return {Outcome::stopped(), {}, false}; }
  static PreparedTrack left_out(std::string reason) { return {Outcome::failed(std::move(reason)), {}, false}; }

  PreparedTrack convert(StreamInfo& info) {
    bool is_dtswav = false;
    double channels = channel_count_of(info);
    if (is_dtswav_candidate(path_, info)) {
      is_dtswav = p_.probe.probe_dtswav(runner_, path_, info);
      if (stopped()) return stop();
      // The second probe was handed info, so the channel count is read again before the surround
      // check uses it.
      channels = channel_count_of(info);
    }
    // Stereo gives 0 and mono -1, so both are refused, while six channels give 4 and pass. The
    // small tolerance absorbs rounding in the double.
    if (p_.options.sound == SoundType::Surround && channels - 2 <= 1e-7) {
      p_.say(title_ + G("：立体声不能转为环绕声，选择混合声碟片制作模式可解决！"));
      return left_out(G("立体声不能转为环绕声"));
    }
    p_.say(title_ + G("：正在转为") + text::to_upper(disc_format_word(p_.options.kind)) +
           G("格式，请耐心等待……"));
    std::string out = p_.converter.convert(
        runner_, {path_, number_, disc_kind_info(p_.options.kind).track_target, is_dtswav,
                  sample_rate_hz_of(info), static_cast<int>(channels), p_.options.sound});
    // A stopped tool may have left a finished-looking file; it is not kept.
    if (stopped()) {
      if (!out.empty()) fs::remove_file(out);
      return stop();
    }
    // An empty path means the conversion failed. Testing this after the stop keeps a stopped track
    // from being reported as a failure.
    if (out.empty()) {
      p_.say(title_ + G("：转换格式失败，已经被忽略！"));
      return left_out(G("转换格式失败"));
    }
    return {Outcome::done(), out, true};
  }

  IToolRunner& runner_;
  const int number_;
  const std::string& path_;
  const TrackPreparation& p_;
  const StopDuring stop_;
  const std::string kind_name_;
  const std::string& title_;
};

}  // namespace

PreparedTrack prepare_track(IToolRunner& runner, const TrackJob& job, const TrackPreparation& p) {
  return Preparation(runner, job, p).run(job.auto_convert);
}

}  // namespace lum
