#include "disc/admit_tracks.h"

#include "core/encoding.h"
#include "core/file_ops.h"
#include "core/gbk_text.h"
#include "core/job_pool.h"
#include "core/paths.h"
#include "core/run_progress.h"
#include "core/track_title.h"
#include "disc/disc_folder.h"
#include "disc/disc_format.h"
#include "disc/track_preparation.h"
#include "project/fit_to_placeholder.h"

namespace lum {

std::string track_path_placeholder(DiscKind kind, int number) {
  return disc_kind_info(kind).program().track_path_placeholder(number);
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

// One track's job and what it found, once it has ended.
struct TrackInWork {
  std::string title;
  std::vector<std::string> texts;  // its status texts, shown when its turn comes
  size_t shown = 0;                // how many of them have been shown
  PreparedTrack prepared;
  bool ended = false;
};

class AdmissionRun {
 public:
  AdmissionRun(const DiscOptions& options, const std::string& disc_folder, int capacity,
            AdmissionContext& ctx)
      : options_(options),
        kind_(disc_kind_info(options.kind)),
        kind_name_(G(kind_.kind_name)),
        disc_folder_(disc_folder),
        capacity_(capacity),
        ctx_(ctx),
        preparation_{options, ctx.probe, ctx.converter, {}} {}

  Admission run(const std::vector<std::string>& paths) {
    const int count = static_cast<int>(paths.size());
    // SurCode MLP is one application window: its conversions go one by one.
    JobPool pool(ctx_.runner, kind_.track_target == TargetId::Mlp ? 1 : job_count(count));
    RunProgress progress(ctx_.panel, count);
    pool_ = &pool;
    progress_ = &progress;
    work_.resize(paths.size());
    int i = 0;
    for (; i < count && !stopped(); ++i) {
      turn_ = i;
      TrackInWork& w = work_[static_cast<size_t>(i)];
      show_texts(w);
      // Up to one job per place ahead of the track whose turn it is.
      while (!w.ended && !stopped()) {
        if (started_ < count && started_ < i + pool.size() && !pool.full())
          start(paths, started_++);
        else
          pool.wait_for_any();
      }
      if (stopped()) break;
      const bool go_on = admit(paths[static_cast<size_t>(i)], w);
      progress.finished(i);
      if (!go_on) {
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
    drop_work_ahead();
    if (stopped()) result_.left_out.clear();
    result_.total_bytes = total_bytes_;
    return std::move(result_);
  }

 private:
  void say(const std::string& text) {
    status_ = text;
    ctx_.panel.set_text(text);
    ctx_.panel.process_events();
  }

  // What the track has said that was not shown yet.
  void show_texts(TrackInWork& w) {
    for (; w.shown < w.texts.size(); ++w.shown) say(w.texts[w.shown]);
  }

  bool stopped() const { return ctx_.runner.stop_requested(); }

  void start(const std::vector<std::string>& paths, int i) {
    TrackInWork* w = &work_[static_cast<size_t>(i)];
    const std::string* path = &paths[static_cast<size_t>(i)];
    w->title = track_title_from_path(*path, false);
    // The bar counts a track as done when its turn is over, so its part is
    // kept by its number, not by its job's place.
    progress_->started(i, i);
    const bool auto_convert = ctx_.auto_convert();
    // A conversion lives from its job until the track's turn, and jobs run
    // at most one per place ahead of the turn: numbered this way, no two
    // conversions alive at once share their files.
    const int number = i % pool_->size();
    pool_->start(
        [this, w, path, auto_convert, i, number](IToolRunner& runner, int) {
          TrackPreparation p = preparation_;
          // Shown at once for the track whose turn it is, else kept for its turn.
          p.say = [this, w, i](const std::string& text) {
            pool_->post([this, w, i, text] {
              w->texts.push_back(text);
              if (i == turn_) show_texts(*w);
            });
          };
          w->prepared = prepare_track(runner, TrackJob{*path, w->title, auto_convert, number}, p);
        },
        [this, i](int percent) { progress_->advanced(i, percent); },
        [w] { w->ended = true; });
  }

  // Admission has ended: the jobs still running are stopped, and what was
  // converted and not copied goes.
  void drop_work_ahead() {
    pool_->stop_running_jobs();
    pool_->wait_for_all();
    for (const TrackInWork& w : work_)
      if (w.prepared.converted) fs::remove_file(w.prepared.file);
  }

  void leave(const std::string& path, const std::string& reason) {
    result_.left_out.push_back({path, reason});
  }
  // The files from `from` on, which admission did not reach.
  void leave_rest(const std::vector<std::string>& paths, int from, const std::string& reason) {
    for (size_t k = static_cast<size_t>(from); k < paths.size(); ++k) leave(paths[k], reason);
  }

  // The track whose turn it is. False when admission must end here.
  bool admit(const std::string& path, TrackInWork& w) {
    PreparedTrack& p = w.prepared;
    if (p.outcome.is_stopped()) return false;
    if (p.outcome.is_failed()) {
      leave(path, p.outcome.why());
      return true;
    }
    const bool go_on = add(path, w.title, p.file, p.converted);
    p.converted = false;  // copied, or gone with the copy
    return go_on;
  }

  bool add(const std::string& path, const std::string& title, const std::string& file,
           bool converted) {
    const int number = static_cast<int>(result_.tracks.size()) + 1;
    DiscTrack track = disc_track_for(options_.kind, number, path, disc_folder_);
    const std::string copy = track.disc_path + kind_.track_extension;
    say(title + G("：添加曲目到") + kind_name_ + G("中……"));

    const bool copied = ctx_.copier.copy(file, copy);
    const bool source_gone = !copied && !fs::is_file(file);
    if (converted) fs::remove_file(file);
    if (!copied) {
      // What a failed copy left is not a track.
      if (file != copy) fs::remove_file(copy);
      if (source_gone) {
        // Deleted or moved since it was probed: this track only.
        say(title + G("：文件已不存在或无法读取，已经被忽略！"));
        leave(path, G("文件已不存在或无法读取"));
        return true;
      }
      const bool writable = fs::is_folder(folder_of(copy)) && fs::is_writable(folder_of(copy));
      ctx_.dialogs.message(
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
  const std::string disc_folder_;
  const int capacity_;
  AdmissionContext& ctx_;
  const TrackPreparation preparation_;
  JobPool* pool_ = nullptr;
  RunProgress* progress_ = nullptr;
  std::vector<TrackInWork> work_;  // per path
  int started_ = 0;                // jobs started, in list order
  int turn_ = 0;                   // the track admitted next
  Admission result_;
  std::string end_reason_;
  int64_t total_bytes_ = 0;
  float total_gb_ = 0;
  std::string status_;
};

}  // namespace

Admission admit_disc_tracks(const std::vector<std::string>& paths, const DiscOptions& options,
                            const std::string& disc_folder, int capacity, AdmissionContext& ctx) {
  return AdmissionRun(options, disc_folder, capacity, ctx).run(paths);
}

}  // namespace lum
