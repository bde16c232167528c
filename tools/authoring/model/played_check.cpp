/*
 * Expected audio goes in and an ImageResult comes out: the tracks are turned into a list of
 * titles, the zone checkers play the image against it, and their findings become a finished step
 * or a failure message. When both zones are played, their checks are first merged into one. The
 * cancel flag goes to the checkers and is looked at again afterwards, so a cancelled run is
 * reported as cancelled whatever its check holds.
 */
#include "played_check.h"

#include "dvd_audio_check.h"
#include "image_files.h"

namespace lumauth {

namespace {

// At most this many failed steps are named in the message; all are listed.
constexpr size_t kMostFailuresNamed = 12;

// One entry per track, none skipped, so an entry's index is its track's index in disc.tracks.
std::vector<TitleAudio> titles_of(const AuthoringDisc& disc, const VideoTitleAudioOf& audio_of) {
  std::vector<TitleAudio> titles;
  for (const AuthoringTrack& t : disc.tracks) {
    const TitleSetAudio stated = audio_of(t).stated;
    titles.push_back({stated.format, stated.channels, stated.sample_rate});
  }
  return titles;
}

// One check of the steps of both.
DvdVideoCheck joined(DvdVideoCheck a, const DvdVideoCheck& b) {
  a.ok = a.ok && b.ok;
  a.steps.insert(a.steps.end(), b.steps.begin(), b.steps.end());
  if (!b.error.isEmpty()) a.error = a.error.isEmpty() ? b.error : a.error + "；" + b.error;
  return a;
}

ImageResult result_of(const DvdVideoCheck& check, const std::atomic<bool>& cancel) {
  // Tested before check.ok, so a cancelled run brings along neither steps nor failure text.
  if (cancel) return image_failed({}, true);
  ImageResult r = check.ok ? step_done() : image_failed("光盘镜像没有通过播放检查，没有生成镜像：");
  for (const PlayedStep& s : check.steps) r.played.push_back(step_line(s).toStdString());
  const std::vector<QString> failures = check.failures();
  for (size_t i = 0; i < failures.size() && i < kMostFailuresNamed; ++i) r.error += "\n" + failures[i].toStdString();
  // With 15 failures, 12 are named and this line counts the other 3; with exactly 12 it is left
  // out.
  if (failures.size() > kMostFailuresNamed)
    r.error += "\n……另有" + std::to_string(failures.size() - kMostFailuresNamed) + "处不对";
  return r;
}

}  // namespace

ImageResult check_played(const QString& iso, const AuthoringDisc& disc, const VideoTitleAudioOf& audio_of,
                         const std::atomic<bool>& cancel, Progress& progress) {
  progress.at(0);
  const DvdVideoCheck check = check_dvd_video(iso, titles_of(disc, audio_of), cancel);
  progress.at(1);
  return result_of(check, cancel);
}

ImageResult check_played_dvd_audio(const QString& iso, const std::vector<AudioZoneTrack>& tracks,
                                   const AuthoringDisc& disc, const VideoTitleAudioOf* video_of,
                                   const std::atomic<bool>& cancel, Progress& progress) {
  std::vector<CheckedTrackSource> sources;
  for (const AudioZoneTrack& t : tracks) sources.push_back({t.audio, t.name});
  // Decoding every track is nearly all of it; the menus take a moment.
  DvdVideoCheck check = check_dvd_audio(iso, sources, cancel, [&](double f) { progress.at(0.95 * f); });
  // This check reports no progress, so the bar waits at 0.95 or below until it returns.
  if (video_of && !cancel) check = joined(check, check_dvd_video(iso, titles_of(disc, *video_of), cancel));
  progress.at(1);
  return result_of(check, cancel);
}

DvdVideoCheck check_existing_image(const QString& image, const std::atomic<bool>& cancel) {
  ImageFiles files(image);
  const bool audio = files.opened() && files.size("AUDIO_TS/ATS_01_0.IFO") > 0;
  // An image without that audio file gets the video check even when it has no VIDEO_TS.IFO.
  // Otherwise neither check would run, and the `ok` set to true below would stand with nothing
  // played.
  const bool video = !audio || files.size("VIDEO_TS/VIDEO_TS.IFO") > 0;
  DvdVideoCheck check;
  check.ok = true;
  if (audio) check = joined(check, check_dvd_audio(image, {}, cancel));
  if (video && !cancel) check = joined(check, check_dvd_video(image, {}, cancel));
  return check;
}

}  // namespace lumauth
