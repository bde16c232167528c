#include "disc/admit_tracks.h"

#include "core/encoding.h"
#include "core/file_ops.h"
#include "core/gbk_text.h"
#include "core/paths.h"
#include "core/track_title.h"
#include "disc/disc_folder.h"
#include "disc/disc_format.h"
#include "probe/tranzcode_report.h"
#include "project/fit_to_placeholder.h"
#include "project/template_placeholders.h"

namespace lum {

std::string track_path_placeholder(DiscKind kind, int number) {
  return disc_kind_info(kind).family == ProjectFamily::DvdLab ? placeholder::dal_track_path(number)
                               : placeholder::wld_track_path(number);
}

DiscTrack disc_track_for(DiscKind kind, int number, const std::string& source_path,
                         const std::string& disc_folder) {
  DiscTrack t;
  t.source_path = source_path;
  t.number = number;
  t.name = disc_track_name(number, source_path);
  t.project_path =
      fit_to_placeholder(track_path_placeholder(kind, number), tracks_subfolder() + t.name);
  t.disc_path = disc_folder + t.project_path;
  return t;
}

namespace {

class AdmissionRun {
 public:
  AdmissionRun(const DiscOptions& options, const std::string& disc_folder, int capacity,
            AdmissionTools& tools)
      : options_(options),
        kind_(disc_kind_info(options.kind)),
        kind_name_(G(kind_.kind_name)),
        format_word_(disc_format_word(options.kind)),
        disc_folder_(disc_folder),
        capacity_(capacity),
        tools_(tools) {}

  Admission run(const std::vector<std::string>& paths) {
    const int count = static_cast<int>(paths.size());
    for (int i = 0; i < count && !stopped(); ++i) {
      tools_.panel.begin_row(i, i + 1, count);
      if (!admit(paths[i])) {
        leave_rest(paths, i + 1, end_reason_);
        break;
      }
      if (static_cast<int>(result_.tracks.size()) >= capacity_) {
        leave_rest(paths, i + 1, G("超过光盘模板的曲目数上限") + std::to_string(capacity_) + G("首"));
        break;
      }
      if (disc_is_full(options_.capacity, total_gb_)) {
        leave_rest(paths, i + 1, G("光盘容量已满"));
        break;
      }
    }
    if (stopped()) result_.left_out.clear();
    result_.total_bytes = total_bytes_;
    return std::move(result_);
  }

 private:
  void say(const std::string& text) {
    status_ = text;
    tools_.panel.set_text(text);
    tools_.panel.process_events();
  }

  bool stopped() const { return tools_.stop_requested && tools_.stop_requested(); }

  void leave(const std::string& path, const std::string& reason) {
    result_.left_out.push_back({path, reason});
  }
  // The files from `from` on, which admission did not reach.
  void leave_rest(const std::vector<std::string>& paths, int from, const std::string& reason) {
    for (size_t k = static_cast<size_t>(from); k < paths.size(); ++k) leave(paths[k], reason);
  }

  // False when admission must end here.
  bool admit(const std::string& path) {
    const std::string title = track_title_from_path(path, false);
    say(title + G("：检测是否符合") + kind_name_ + G("格式要求……"));
    StreamInfo info = tools_.probe.probe(path);
    if (stopped()) return false;

    std::string file = path;
    bool converted = false;
    if (!meets_disc_format(options_.kind, options_.sound, info)) {
      if (!tools_.auto_convert()) {
        say(title + G("：不符合") + kind_name_ + G("格式要求，已经被忽略！"));
        leave(path, G("不符合") + kind_name_ + G("格式要求（自动转换格式已关闭）"));
        return true;
      }
      file = convert(path, title, info);
      if (file.empty()) return !stopped();
      converted = true;
    }
    return add(path, file, converted);
  }

  // The converted file, or empty when the track is left out.
  std::string convert(const std::string& path, const std::string& title, StreamInfo& info) {
    bool is_dtswav = false;
    double channels = channel_count_of(info);
    if (is_dtswav_candidate(path, info)) {
      is_dtswav = tools_.probe.probe_dtswav(path, info);
      if (stopped()) return {};
      channels = channel_count_of(info);
    }
    if (options_.sound == SoundType::Surround && channels - 2 <= 1e-7) {
      say(title + G("：立体声不能转为环绕声，选择混合声碟片制作模式可解决！"));
      leave(path, G("立体声不能转为环绕声"));
      return {};
    }
    say(title + G("：正在转为") + text::to_upper(format_word_) + G("格式，请耐心等待……"));
    std::string out = tools_.converter.convert(path, kind_.track_target, is_dtswav,
                                               sample_rate_hz_of(info),
                                               static_cast<int>(channels), options_.sound);
    // A stopped tool may have left a finished-looking file; it is not kept.
    if (stopped()) {
      if (!out.empty()) fs::remove_file(out);
      return {};
    }
    if (out.empty()) {
      say(title + G("：转换格式失败，已经被忽略！"));
      leave(path, G("转换格式失败"));
    }
    return out;
  }

  bool add(const std::string& path, const std::string& file, bool converted) {
    const int number = static_cast<int>(result_.tracks.size()) + 1;
    DiscTrack track = disc_track_for(options_.kind, number, path, disc_folder_);
    const std::string copy = track.disc_path + kind_.track_extension;
    say(track_title_from_path(path, false) + G("：添加曲目到") + kind_name_ + G("中……"));

    const bool copied = tools_.copier.copy(file, copy);
    const bool source_gone = !copied && !fs::is_file(file);
    if (converted) fs::remove_file(file);
    if (!copied) {
      // What a failed copy left is not a track.
      if (file != copy) fs::remove_file(copy);
      if (source_gone) {
        // Deleted or moved since it was probed: this track only.
        say(track_title_from_path(path, false) + G("：文件已不存在或无法读取，已经被忽略！"));
        leave(path, G("文件已不存在或无法读取"));
        return true;
      }
      const bool writable = fs::is_folder(folder_of(copy)) && fs::is_writable(folder_of(copy));
      tools_.dialogs.message(
          writable ? G("磁盘空间不足，请清理或更改光盘输出路径！")
                   : G("无法写入光盘文件夹 ") + folder_of(copy) + G("，请检查它的写入权限！"),
          "", MessageIcon::Exclamation, MessageButtons::Ok);
      leave(path, writable ? G("磁盘空间不足") : G("无法写入光盘文件夹"));
      end_reason_ = writable ? G("磁盘空间不足") : G("无法写入光盘文件夹");
      return false;
    }
    const int64_t size = fs::size_of(copy);
    if (size < 1) return true;

    result_.tracks.push_back(std::move(track));
    total_bytes_ += size;
    total_gb_ = total_gigabytes(total_bytes_);
    say(status_ + G("（总计大小：") + text::number_text(text::round_to(total_gb_, 3)) + G("G）"));
    return true;
  }

  const DiscOptions& options_;
  const DiscKindInfo& kind_;
  const std::string kind_name_;
  const std::string format_word_;
  const std::string disc_folder_;
  const int capacity_;
  AdmissionTools& tools_;
  Admission result_;
  std::string end_reason_;
  int64_t total_bytes_ = 0;
  float total_gb_ = 0;
  std::string status_;
};

}  // namespace

Admission admit_disc_tracks(const std::vector<std::string>& paths, const DiscOptions& options,
                            const std::string& disc_folder, int capacity, AdmissionTools& tools) {
  return AdmissionRun(options, disc_folder, capacity, tools).run(paths);
}

std::vector<DiscTrack> admit_tracks(const std::vector<std::string>& paths,
                                    const DiscOptions& options, const std::string& disc_folder,
                                    int capacity, AdmissionTools& tools) {
  return admit_disc_tracks(paths, options, disc_folder, capacity, tools).tracks;
}

}  // namespace lum
