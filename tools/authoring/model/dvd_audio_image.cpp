#include "dvd_audio_image.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "audio_zone.h"
#include "image_steps.h"
#include "iso_extents.h"
#include "video_zone.h"

namespace lumauth {

namespace {

// VIDEO_TS's files in the order DVD-Video players read them: the manager,
// its menu, its copy, then per title set its information, menu, titles
// and copy.
std::vector<QString> video_zone_files(const QString& folder) {
  const auto rank = [](const QString& name) {
    const QString set = name.startsWith("VIDEO_TS") ? "00" : name.mid(4, 2);
    const QString part = name.endsWith(".IFO") ? "0" : name.endsWith(".BUP") ? "9" : "1" + name.mid(7, 1);
    return set + part;
  };
  QStringList names = QDir(folder).entryList({"*.IFO", "*.VOB", "*.BUP"}, QDir::Files);
  std::sort(names.begin(), names.end(), [&](const QString& a, const QString& b) { return rank(a) < rank(b); });
  return {names.begin(), names.end()};
}

// genisoimage places files of higher weight first: AUDIO_TS's files in
// their order, each right after the one before, then VIDEO_TS's likewise.
bool write_sort_list(const QString& path, const QString& root, const std::vector<QString>& audio_files) {
  std::vector<QString> files;
  for (const QString& f : audio_files) files.push_back(root + "/AUDIO_TS/" + f);
  for (const QString& f : video_zone_files(root + "/VIDEO_TS")) files.push_back(root + "/VIDEO_TS/" + f);
  QByteArray list;
  int weight = static_cast<int>(files.size());
  for (const QString& f : files) {
    const QByteArray name = QFile::encodeName(QFileInfo(f).absoluteFilePath());
    // One name a line: a name with a line end could not be told apart.
    if (name.contains('\n') || name.contains('\r')) return false;
    list += name + " " + QByteArray::number(weight--) + "\n";
  }
  QFile out(path);
  return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(list) == list.size() && out.flush();
}

ImageResult not_built(std::string why, bool cancelled = false) {
  ImageResult r;
  r.cancelled = cancelled;
  r.error = std::move(why);
  return r;
}

// AUDIO_PP.IFO again, now with the absolute sectors of the laid-out image.
std::string fill_simple_manager(const QString& iso, const AudioZoneLayout& layout) {
  const auto aob = iso_file_extent(iso, {"AUDIO_TS", "ATS_01_1.AOB"});
  const auto simple = iso_file_extent(iso, {"AUDIO_TS", "AUDIO_PP.IFO"});
  if (!aob || !simple || simple->bytes != static_cast<uint32_t>(kSamgBytes))
    return "镜像里找不到AUDIO_PP.IFO或ATS_01_1.AOB";
  const std::string bytes = simple_audio_manager_ifo(layout, aob->sector);
  QFile f(iso);
  if (!f.open(QIODevice::ReadWrite) || !f.seek(qint64(simple->sector) * kSectorBytes) ||
      f.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) || !f.flush())
    return "无法在镜像里写入AUDIO_PP.IFO";
  return {};
}

// The image, with the DVD-Video zone when `with_video` and the disc has no
// more tracks than DVD-Video titles.
ImageResult make_image(const AuthoringDisc& disc, const ImageRun& run, bool with_video) {
  AudioZoneLayout layout;
  return make_built_image(
      disc, run, "这些曲目不能放进DVD-Audio，没有生成镜像：",
      [&](const QString& root, const ImageWork& work, const std::atomic<bool>& cancel, Progress& progress,
          std::vector<std::string>& options) {
        const QString zone = root + "/AUDIO_TS";
        if (!QDir().mkpath(zone)) return not_built("无法写入临时文件夹");
        // The audio zone copies; the video zone encodes, the longer part.
        const bool video = with_video && disc.tracks.size() <= static_cast<size_t>(kMostDvdTitles);
        const double audio_end = video ? 0.15 : kBuiltImageFilesEnd;
        progress.stage(0.02, audio_end, "正在制作DVD-Audio区（AUDIO_TS）……");
        std::vector<AudioZoneTrack> tracks;
        // Each track shows its own picture while it plays, else the cover.
        for (const AuthoringTrack& t : disc.tracks)
          tracks.push_back({t.audio, track_name(t), t.picture.empty() ? disc.cover : t.picture});
        AudioZoneResult written = write_audio_zone(tracks, zone, cancel, [&](double f) { progress.at(f); });
        if (!written.ok) return not_built("没有生成镜像：" + written.error, written.cancelled);
        layout = std::move(written.layout);
        if (video) {
          const VideoTitleAudioOf audio_of = dvd_audio_title_audio;
          VideoZone videos(disc, work, "disc", audio_of, cancel, progress);
          const ImageResult r = videos.write({audio_end, 0.84, 0.86, kBuiltImageFilesEnd}, disc.cover);
          if (!r.ok) return r;
        } else if (!QDir().mkpath(root + "/VIDEO_TS")) {
          return not_built("无法写入临时文件夹");
        }
        const QString sort_list = QFileInfo(root).absolutePath() + "/dvd-audio.sort";
        if (!write_sort_list(sort_list, root, written.files))
          return not_built("镜像所在的文件夹名里有换行，无法排列光盘上的文件");
        options = {"-udf", "-sort", QFile::encodeName(sort_list).toStdString()};
        return step_done();
      },
      [&](const QString& iso) { return fill_simple_manager(iso, layout); });
}

}  // namespace

ImageResult make_dvd_audio_image(const AuthoringDisc& disc, const ImageRun& run) {
  return make_image(disc, run, true);
}

ImageResult make_dvd_audio_zone_image(const AuthoringDisc& disc, const ImageRun& run) {
  return make_image(disc, run, false);
}

}  // namespace lumauth
