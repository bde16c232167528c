#include "disc_image.h"

#include <QFileInfo>

#include <cctype>
#include <algorithm>

#include "core/encoding.h"
#include "core/paths.h"
#include "disc_capacity.h"
#include "disc_sources.h"
#include "dvd_folder_image.h"
#include "image_steps.h"
#include "picture_file.h"
#include "played_check.h"
#include "video_zone.h"
#include "work_folder.h"

namespace lumauth {

namespace {

constexpr size_t kMostProblemsShown = 12;

std::string utf8(const std::string& gbk) { return lum::gbk_to_utf8(gbk); }

ImageResult failed(std::string why, bool cancelled = false) { return image_failed(std::move(why), cancelled); }

// The image, written in the work folder, takes its name once complete:
// the last moment a stop still means no image; after it the run has
// succeeded whatever arrives.
ImageResult place_image(ImageWork& work, const QString& iso, const ImageRun& run, Progress& progress) {
  if (cancel_of(run)) return failed({}, true);
  if (!work.place(iso)) return failed("无法把镜像写成 " + utf8(run.image));
  progress.stage(1, 1, "光盘镜像已完成：" + utf8(run.image));
  return step_done();
}

// What the image made needs of a disc: refused when no DVD holds it.
ImageResult judge_size(const QString& iso) {
  const uint64_t bytes = uint64_t(std::max<qint64>(0, QFileInfo(iso).size()));
  ImageResult r = step_done();
  const std::string needs = capacity_text(bytes);
  if (disc_fit(bytes) == DiscFit::NoDvd) return failed("光盘镜像有" + size_text(bytes) + "，" + needs + "，没有生成镜像。");
  if (!needs.empty()) r.notice = "光盘镜像有" + size_text(bytes) + "，" + needs + "。";
  return r;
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

}  // namespace

std::string track_name(const AuthoringTrack& t) {
  return "第" + std::to_string(t.number) + "首（" + utf8(t.label) + "）";
}

std::string default_image_path(const AuthoringDisc& disc) {
  if (!lum::authoring_program(disc.project.family).image_beside_disc_folder)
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
  if (lum::authoring_program(disc.project.family).cover_placeholder && disc.cover.empty() &&
      !disc.project.covers.empty())
    problems.push_back("找不到封面图片");
  for (std::string& p : source_file_problems(disc)) problems.push_back(std::move(p));
  const uint64_t audio = audio_bytes(disc);
  if (disc_fit(audio) == DiscFit::NoDvd) problems.push_back("曲目的音频共" + size_text(audio) + "，" + capacity_text(audio));
  return problems;
}

ImageResult make_dvd_video_image(const AuthoringDisc& disc, const ImageRun& run) {
  if (disc.tracks.size() > static_cast<size_t>(kMostDvdTitles)) {
    Progress(run).stage(0, 0.02, "正在检查音频文件……");
    return failed("DVD-Video最多只能有" + std::to_string(kMostDvdTitles) + "个标题，这张光盘有" +
                  std::to_string(disc.tracks.size()) + "首曲目，没有生成镜像。");
  }
  // The video zone (titles, menu pages, VIDEO_TS by dvdauthor), then the
  // image. The bar's shares follow where the time goes on a typical disc:
  // the titles are most of it (every track's audio is multiplexed), the menu
  // pages and dvdauthor's pass less; the image and the player's walk are
  // quick, as they only copy and read back what is already written.
  const auto build = [&](const ImageWork& work, const QString& iso, const std::string& volume,
                         const std::atomic<bool>& cancel, Progress& progress) {
    const VideoTitleAudioOf audio_of = [&](const AuthoringTrack& t) {
      return dvd_lab_title_audio(t, disc.kind);
    };
    VideoZone zone(disc, work, "dvd", audio_of, cancel, progress);
    const ImageResult r =
        zone.write({0.02, 0.7, 0.74, 0.94}, run.background.empty() ? disc.cover : run.background);
    if (!r.ok) return r;
    progress.stage(0.94, 0.98, "正在写入光盘镜像……");
    const ImageResult written = write_dvd_video_image(work.path("dvd"), iso, volume, cancel, progress);
    if (!written.ok) return written;
    progress.stage(0.98, 1, "正在像播放机一样检查光盘镜像……");
    return check_played(iso, disc, audio_of, cancel, progress);
  };
  return make_image_in_steps(disc, run, "这些曲目不能放进DVD-Video，没有生成镜像：", build);
}
ImageResult make_image_in_steps(const AuthoringDisc& disc, const ImageRun& run,
                                const std::string& heading, const ImageBuild& build) {
  Progress progress(run);
  progress.stage(0, 0.02, "正在检查文件……");
  const std::vector<std::string> also = run.background.empty() ? std::vector<std::string>{} : std::vector{run.background};
  const std::string target = image_path_problem(disc, run.image, also);
  if (!target.empty()) return failed(target + "没有生成镜像。");
  std::vector<std::string> problems = image_problems(disc);
  if (!run.background.empty()) {
    const std::string why = read_picture(run.background).problem;
    if (!why.empty()) problems.push_back("菜单背景图片不能用（" + why + "）：" + utf8(run.background));
  }
  if (!problems.empty()) return refused(heading, problems);
  // Every source is read whole while the image is made: one that changes
  // meanwhile leaves an image of neither its old nor its new content.
  const SourceSnapshot sources(disc_source_files(disc));
  ImageWork work(run.image);
  if (!work.ready()) return no_work_folder(run);
  progress.stage(0.02, 1, "正在制作光盘文件……");
  const QString iso = image_in(work);
  const ImageResult built = build(work, iso, volume_name_for(disc), cancel_of(run), progress);
  if (!built.ok) return built.cancelled ? failed({}, true) : built;
  std::vector<std::string> changed;
  for (const std::string& f : sources.changed()) changed.push_back(utf8(f));
  if (!changed.empty()) return refused("制作镜像时这些文件被改动了，没有生成镜像（请等它们不再变动后重新制作）：", changed);
  ImageResult sized = judge_size(iso);
  if (!sized.ok) return sized;
  sized.played = built.played;
  const ImageResult placed = place_image(work, iso, run, progress);
  if (!placed.ok) return placed;
  return sized;
}

}  // namespace lumauth
