#include "played_check.h"

#include "dvd_video_check.h"

namespace lumauth {

namespace {

// At most this many failed steps are named in the message; all are listed.
constexpr size_t kMostFailuresNamed = 12;

}  // namespace

ImageResult check_played(const QString& iso, const AuthoringDisc& disc, const VideoTitleAudioOf& audio_of,
                         const std::atomic<bool>& cancel, Progress& progress) {
  progress.at(0);
  std::vector<TitleAudio> titles;
  for (const AuthoringTrack& t : disc.tracks) {
    const TitleSetAudio stated = audio_of(t).stated;
    titles.push_back({stated.format, stated.channels, stated.sample_rate});
  }
  const DvdVideoCheck check = check_dvd_video(iso, titles, cancel);
  if (cancel) return image_failed({}, true);
  ImageResult r = check.ok ? step_done() : image_failed("光盘镜像没有通过播放检查，没有生成镜像：");
  for (const PlayedStep& s : check.steps) r.played.push_back(step_line(s).toStdString());
  const std::vector<QString> failures = check.failures();
  for (size_t i = 0; i < failures.size() && i < kMostFailuresNamed; ++i) r.error += "\n" + failures[i].toStdString();
  if (failures.size() > kMostFailuresNamed)
    r.error += "\n……另有" + std::to_string(failures.size() - kMostFailuresNamed) + "处不对";
  progress.at(1);
  return r;
}

}  // namespace lumauth
