#include "disc_image.h"

#include <QDir>
#include <QFileInfo>

#include <cctype>
#include <optional>

#include "core/encoding.h"
#include "core/paths.h"
#include "image_steps.h"
#include "imaged_files.h"
#include "program_run.h"
#include "video_zone.h"
#include "work_folder.h"

namespace lumauth {

namespace {

constexpr size_t kMostProblemsShown = 12;

std::string utf8(const std::string& gbk) { return lum::gbk_to_utf8(gbk); }

ImageResult failed(std::string why, bool cancelled = false) { return image_failed(std::move(why), cancelled); }

// The image's last stage: genisoimage writes it into the work folder, from
// where it takes its name once complete.
ImageResult write_iso(const std::vector<std::string>& options, ImageWork& work, const std::string& volume,
                      const QString& root, const ImageRun& run, Progress& progress, double from,
                      const ImageFinish& finish = {}) {
  progress.stage(from, 1.0, "正在用genisoimage写入光盘镜像……");
  // Absolute paths: a relative one starting with "-" would be read as an option.
  const QString iso = QFileInfo(work.path("image.iso")).absoluteFilePath();
  ProgramRun p;
  p.args = {"genisoimage"};
  p.args.insert(p.args.end(), options.begin(), options.end());
  p.args.insert(p.args.end(), {"-V", volume, "-o", iso.toStdString(),
                               QFileInfo(root).absoluteFilePath().toStdString() + "/"});
  std::string skipped;
  const ProgramEnd end = run_program(p, cancel_of(run), [&](const std::string& line) {
    const double percent = number_before(line, "% done");
    if (percent >= 0) progress.at(percent / 100);
    // It leaves out what it cannot read and still succeeds.
    if (line.find("not readable") != std::string::npos) skipped += line + "\n";
  });
  if (!end.ok()) return program_failed("genisoimage", end);
  if (!skipped.empty()) return failed("有文件无法读取，镜像不完整，没有生成镜像：\n" + skipped);
  if (finish) {
    const std::string why = finish(iso);
    if (!why.empty()) return failed(why + "，没有生成镜像。");
  }
  if (!work.place(iso)) return failed("无法把镜像写成 " + utf8(run.image));
  progress.stage(1, 1, "光盘镜像已完成：" + utf8(run.image));
  ImageResult ok;
  ok.ok = true;
  return ok;
}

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
    const ImageResult r = zone.write({0.02, 0.62, 0.66, 0.86}, run_.background.empty() ? disc_.cover : run_.background);
    if (!r.ok) return r;
    return write_iso({"-dvd-video", "-udf"}, *work_, volume_name_for(disc_), work_->path("dvd"), run_, progress_, 0.86);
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
                             const ImageBuild& build, const ImageFinish& finish) {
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
  const QString root = work.path("disc");
  if (!QDir().mkpath(root)) return failed("无法写入临时文件夹");
  progress.stage(0.02, kBuiltImageFilesEnd, "正在制作光盘文件……");
  std::vector<std::string> options;
  const ImageResult built = build(root, work, cancel_of(run), progress, options);
  if (!built.ok) return built.cancelled ? failed({}, true) : built;
  return write_iso(options, work, volume_name_for(disc), root, run, progress, kBuiltImageFilesEnd, finish);
}

}  // namespace lumauth
