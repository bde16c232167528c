#include "dvd_audio_image.h"

#include <algorithm>

#include "audio_zone.h"
#include "dvd_folder_image.h"
#include "image_steps.h"
#include "iso/image_writer.h"
#include "played_check.h"
#include "video_zone.h"

namespace lumauth {

namespace {

// The video zone first, in the work folder: it encodes, the longer part.
// Then the image in one pass: the audio zone's files straight into their
// sectors, the video zone's after them.
ImageResult write_image(const AuthoringDisc& disc, const ImageWork& work, const QString& iso, const std::string& volume,
                        const std::atomic<bool>& cancel, Progress& progress, bool with_video) {
  const QString root = work.path("disc");
  const bool video = with_video && disc.tracks.size() <= static_cast<size_t>(kMostDvdTitles);
  const double video_end = video ? 0.8 : 0.02;
  const VideoTitleAudioOf audio_of = dvd_audio_title_audio;
  if (video) {
    VideoZone videos(disc, work, "disc", audio_of, cancel, progress);
    const ImageResult r = videos.write({0.02, 0.74, 0.76, video_end}, disc.cover);
    if (!r.ok) return r;
  }
  const QString video_folder = root + "/" + kVideoZoneFolder;
  const std::vector<std::string> video_files = video ? video_zone_files(video_folder) : std::vector<std::string>();
  iso::ImageWriter image(iso, volume, dvd_image_plan(audio_zone_file_names(), video_files));
  if (!image.open()) return image_failed("没有生成镜像：" + image.error());

  // The bar follows the bytes: the tracks as they are packed, then the video zone's files.
  const double audio_end = video_end + (1 - video_end) * 0.8;
  progress.stage(video_end, audio_end, "正在制作DVD-Audio区（AUDIO_TS）……");
  std::vector<AudioZoneTrack> tracks;
  // Each track shows its own picture while it plays, else the cover.
  for (const AuthoringTrack& t : disc.tracks)
    tracks.push_back({t.audio, track_name(t), t.picture.empty() ? disc.cover : t.picture});
  const AudioZoneResult written = write_audio_zone(tracks, image, cancel, [&](double f) { progress.at(f); });
  if (!written.ok) return image_failed("没有生成镜像：" + written.error, written.cancelled);
  progress.stage(audio_end, 1, "正在写入光盘镜像……");
  const ImageResult copied = copy_video_zone(image, video_folder, video_files, cancel, progress);
  if (!copied.ok) return copied;
  if (!image.finish()) return image_failed("没有生成镜像：" + image.error());
  if (!video) return step_done();
  // The video zone as a DVD-Video player meets it; it takes a moment.
  progress.stage(1, 1, "正在像播放机一样检查DVD-Video区……");
  return check_played(iso, disc, audio_of, cancel, progress);
}

ImageResult make_image(const AuthoringDisc& disc, const ImageRun& run, bool with_video) {
  return make_built_image(disc, run, "这些曲目不能放进DVD-Audio，没有生成镜像：",
                          [&](const ImageWork& work, const QString& iso, const std::string& volume,
                              const std::atomic<bool>& cancel, Progress& progress) {
                            return write_image(disc, work, iso, volume, cancel, progress, with_video);
                          });
}

}  // namespace

ImageResult make_dvd_audio_image(const AuthoringDisc& disc, const ImageRun& run) {
  return make_image(disc, run, true);
}

ImageResult make_dvd_audio_zone_image(const AuthoringDisc& disc, const ImageRun& run) {
  return make_image(disc, run, false);
}

}  // namespace lumauth
