#include "dvd_audio_image.h"

#include <algorithm>

#include "audio_zone.h"
#include "core/encoding.h"
#include "dvd_folder_image.h"
#include "image_steps.h"
#include "iso/image_writer.h"
#include "played_check.h"
#include "video_zone.h"

namespace lumauth {

namespace {

// Shares of the bar, by what each step costs on a usual disc. Encoding the
// video zone's titles (MPEG-2 pictures, AC3 or LPCM audio) is by far the
// longest, so it takes most of the bar when there is one. Then the image is
// written in one pass: packing the audio zone reads and writes every byte
// of the tracks once, copying the video zone's files is a plain copy, a
// fifth of that. The check at the end reads every track back and decodes
// it: about as long as packing with a video zone's encoding before it to
// dwarf both, and about half the run without one.
struct Shares {
  double video_end, audio_end, written;
};
constexpr Shares kWithVideo{0.7, 0.7 + 0.2 * 0.8, 0.9};
constexpr Shares kAudioOnly{0.02, 0.02 + 0.48 * 0.8, 0.5};

// The zone's tracks: each shows its own picture while it plays, else the cover.
std::vector<AudioZoneTrack> zone_tracks(const AuthoringDisc& disc) {
  std::vector<AudioZoneTrack> tracks;
  for (const AuthoringTrack& t : disc.tracks)
    tracks.push_back({t.audio, track_name(t), t.picture.empty() ? disc.cover : t.picture});
  return tracks;
}

// The video zone first, in the work folder: it encodes, the longer part.
// Then the image in one pass: the audio zone's files straight into their
// sectors, the video zone's after them; then the image played as players
// play it.
ImageResult write_image(const AuthoringDisc& disc, const ImageWork& work, const QString& iso, const std::string& volume,
                        const std::atomic<bool>& cancel, Progress& progress, bool with_video, bool with_check) {
  const QString root = work.path("disc");
  const bool video = with_video && disc.tracks.size() <= static_cast<size_t>(kMostDvdTitles);
  const Shares share = video ? kWithVideo : kAudioOnly;
  const VideoTitleAudioOf audio_of = dvd_audio_title_audio;
  if (video) {
    VideoZone videos(disc, work, "disc", audio_of, cancel, progress);
    // Within the video zone's share: its titles, its menus, its files.
    const double v = share.video_end;
    const ImageResult r = videos.write({0.02, 0.74 / 0.8 * v, 0.76 / 0.8 * v, v}, disc.cover);
    if (!r.ok) return r;
  }
  const QString video_folder = root + "/" + kVideoZoneFolder;
  const std::vector<std::string> video_files = video ? video_zone_files(video_folder) : std::vector<std::string>();
  iso::ImageWriter image(iso, volume, dvd_image_plan(audio_zone_file_names(), video_files));
  if (!image.open()) return image_failed("没有生成镜像：" + image.error());

  progress.stage(share.video_end, share.audio_end, "正在制作DVD-Audio区（AUDIO_TS）……");
  const std::vector<AudioZoneTrack> tracks = zone_tracks(disc);
  const AudioZoneResult written = write_audio_zone(tracks, image, cancel, [&](double f) { progress.at(f); });
  if (!written.ok) return image_failed("没有生成镜像：" + written.error, written.cancelled);
  progress.stage(share.audio_end, share.written, "正在写入光盘镜像……");
  const ImageResult copied = copy_video_zone(image, video_folder, video_files, cancel, progress);
  if (!copied.ok) return copied;
  if (!image.finish()) return image_failed("没有生成镜像：" + image.error());
  if (!with_check) return step_done();
  progress.stage(share.written, 1, "正在像播放机一样检查光盘镜像：逐首解码……");
  return check_played_dvd_audio(iso, tracks, disc, video ? &audio_of : nullptr, cancel, progress);
}

ImageResult make_image(const AuthoringDisc& disc, const ImageRun& run, bool with_video, bool with_check) {
  return make_image_in_steps(disc, run, "这些曲目不能放进DVD-Audio，没有生成镜像：",
                             [&](const ImageWork& work, const QString& iso, const std::string& volume,
                                 const std::atomic<bool>& cancel, Progress& progress) {
                               return write_image(disc, work, iso, volume, cancel, progress, with_video, with_check);
                             });
}

}  // namespace

ImageResult make_dvd_audio_image(const AuthoringDisc& disc, const ImageRun& run) {
  return make_image(disc, run, true, true);
}

ImageResult make_dvd_audio_zone_image(const AuthoringDisc& disc, const ImageRun& run) {
  return make_image(disc, run, false, false);
}

ImageResult check_dvd_audio_zone_image(const AuthoringDisc& disc, const ImageRun& run) {
  Progress progress(run);
  return check_played_dvd_audio(lum::to_qstring(run.image), zone_tracks(disc), disc, nullptr, cancel_of(run),
                                progress);
}

}  // namespace lumauth
