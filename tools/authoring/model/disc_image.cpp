#include "disc_image.h"

#include <QFileInfo>

#include <cctype>
#include <optional>

#include "core/encoding.h"
#include "core/paths.h"
#include "dvd_folder_image.h"
#include "image_steps.h"
#include "imaged_files.h"
#include "video_zone.h"
#include "work_folder.h"

namespace lumauth {

namespace {

constexpr size_t kMostProblemsShown = 12;

std::string utf8(const std::string& gbk) { return lum::gbk_to_utf8(gbk); }

ImageResult failed(std::string why, bool cancelled = false) { return image_failed(std::move(why), cancelled); }

// The image, written in the work folder, takes its name once complete.
ImageResult place_image(ImageWork& work, const QString& iso, const ImageRun& run, Progress& progress) {
  if (!work.place(iso)) return failed("无法把镜像写成 " + utf8(run.image));
  progress.stage(1, 1, "光盘镜像已完成：" + utf8(run.image));
  return step_done();
}

// Where the image is written before it takes its name.
QString image_in(const ImageWork& work) { return QFileInfo(work.path("image.iso")).absoluteFilePath(); }

// No image while the disc has problems: `heading`, then one problem a line.
ImageResult refused(const std::string& heading, const std::vector<std::string>& problems) {
  std::string text = heading;
  for (size_t i = 0; i < problems.size() && i < kMostProblemsShown; ++i) text += "\n" + problems[i];
  if (problems.size() > kMostProblemsShown)
    text += "\n……另有" + std::to_string(problems.size() - kMostProblemsShown) + "个问题";
  return failed(text);
}

ImageResult no_work_folder(const ImageRun& run) {
  return failed("无法在镜像所在的文件夹里建立临时文件夹：" + utf8(lum::folder_of(run.image)));
}

// The files a discWelder project names that were found (the missing ones
// are told by image_problems).
std::vector<std::string> named_files(const AuthoringDisc& disc) {
  std::vector<std::string> files;
  for (const AuthoringTrack& t : disc.tracks)
    for (const std::string& f : {t.audio, t.picture})
      if (!f.empty()) files.push_back(f);
  if (!disc.cover.empty()) files.push_back(disc.cover);
  return files;
}

}  // namespace

std::string track_name(const AuthoringTrack& t) {
  return "第" + std::to_string(t.number) + "首（" + utf8(t.label) + "）";
}

std::string default_image_path(const AuthoringDisc& disc) {
  if (disc.project.family == lum::ProjectFamily::DvdLab)
    return disc.project_folder + disc.disc_name + ".iso";
  std::string folder = disc.project_folder;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  std::string parent = lum::folder_of(folder);
  if (parent.empty()) parent = disc.project_folder + "../";
  return parent + disc.disc_name + ".iso";
}

std::string volume_name_for(const AuthoringDisc& disc) {
  const auto clean = [](const std::string& text) {
    std::string v;
    for (unsigned char c : text) {
      if (v.size() >= 32) break;
      if (std::isalnum(c) && c < 0x80) v += static_cast<char>(std::toupper(c));
      else if ((c == ' ' || c == '_' || c == '-') && !v.empty() && v.back() != '_') v += '_';
    }
    while (!v.empty() && v.back() == '_') v.pop_back();
    return v;
  };
  std::string v = clean(disc.disc_name);
  if (v.empty()) v = clean(disc.project.volume_name);
  return v.empty() ? "LUMAREST" : v;
}

std::vector<std::string> image_problems(const AuthoringDisc& disc) {
  std::vector<std::string> problems;
  for (const AuthoringTrack& t : disc.tracks) {
    if (t.audio.empty()) {
      problems.push_back(track_name(t) + "：找不到音频文件 " + utf8(t.audio_stored));
      continue;
    }
    const TrackAudio a = inspect_track_audio(t.audio, disc.kind, PlayTime::Skipped);
    if (!a.fits()) problems.push_back(track_name(t) + "：" + a.refusal + " —— " + utf8(t.audio));
    if (t.picture_named && t.picture.empty())
      problems.push_back(track_name(t) + "：找不到图片文件 " + utf8(t.picture_stored));
  }
  return problems;
}

namespace {

// A DVD-lab disc's DVD-Video image: the checks, the video zone (titles,
// menu pages, VIDEO_TS), then the image.
class DvdVideoImage {
 public:
  DvdVideoImage(const AuthoringDisc& disc, const ImageRun& run)
      : disc_(disc), run_(run), cancel_(cancel_of(run)), progress_(run) {}

  ImageResult make() {
    progress_.stage(0, 0.02, "正在检查音频文件……");
    if (disc_.tracks.size() > static_cast<size_t>(kMostDvdTitles))
      return failed("DVD-Video最多只能有" + std::to_string(kMostDvdTitles) + "个标题，这张光盘有" +
                    std::to_string(disc_.tracks.size()) + "首曲目，没有生成镜像。");
    const std::vector<std::string> problems = image_problems(disc_);
    if (!problems.empty()) return refused("这些曲目不能放进DVD-Video，没有生成镜像：", problems);
    // The work folder only once the disc is known to fit.
    if (!work_.emplace(run_.image).ready()) return no_work_folder(run_);
    const VideoTitleAudioOf audio_of = [this](const AuthoringTrack& t) { return dvd_lab_title_audio(t, disc_.kind); };
    VideoZone zone(disc_, *work_, "dvd", audio_of, cancel_, progress_);
    const ImageResult r = zone.write({0.02, 0.7, 0.74, 0.94}, run_.background.empty() ? disc_.cover : run_.background);
    if (!r.ok) return r;
    progress_.stage(0.94, 1, "正在写入光盘镜像……");
    const QString iso = image_in(*work_);
    const ImageResult written = write_dvd_video_image(work_->path("dvd"), iso, volume_name_for(disc_), cancel_, progress_);
    return written.ok ? place_image(*work_, iso, run_, progress_) : written;
  }

 private:
  const AuthoringDisc& disc_;
  const ImageRun& run_;
  const std::atomic<bool>& cancel_;
  Progress progress_;
  std::optional<ImageWork> work_;
};

}  // namespace

ImageResult make_dvd_video_image(const AuthoringDisc& disc, const ImageRun& run) {
  return DvdVideoImage(disc, run).make();
}

ImageResult make_built_image(const AuthoringDisc& disc, const ImageRun& run, const std::string& heading,
                             const ImageBuild& build) {
  Progress progress(run);
  progress.stage(0, 0.02, "正在检查文件……");
  std::vector<std::string> problems = image_problems(disc);
  if (disc.cover.empty() && !disc.project.covers.empty()) problems.push_back("找不到封面图片");
  // Every file the project names is read from the disc folder, whole: an
  // image is complete or not made.
  for (const std::string& file : named_files(disc)) {
    const std::string why = imaged_file_problem(file, disc.project_folder);
    if (!why.empty()) problems.push_back(utf8(file) + "：" + why);
  }
  if (!problems.empty()) return refused(heading, problems);
  ImageWork work(run.image);
  if (!work.ready()) return no_work_folder(run);
  progress.stage(0.02, 1, "正在制作光盘文件……");
  const QString iso = image_in(work);
  const ImageResult built = build(work, iso, volume_name_for(disc), cancel_of(run), progress);
  if (!built.ok) return built.cancelled ? failed({}, true) : built;
  return place_image(work, iso, run, progress);
}

}  // namespace lumauth
