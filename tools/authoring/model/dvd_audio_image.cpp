#include "dvd_audio_image.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "audio_zone.h"
#include "iso_extents.h"

namespace lumauth {

namespace {

// genisoimage places files of higher weight first; the zone's files in
// their order, each right after the one before.
bool write_sort_list(const QString& path, const QString& zone, const std::vector<QString>& files) {
  QByteArray list;
  int weight = static_cast<int>(files.size());
  for (const QString& f : files) {
    const QByteArray name = QFile::encodeName(QFileInfo(zone + "/" + f).absoluteFilePath());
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

}  // namespace

ImageResult make_dvd_audio_image(const AuthoringDisc& disc, const ImageRun& run) {
  AudioZoneLayout layout;
  return make_built_image(
      disc, run, "这些曲目不能放进DVD-Audio，没有生成镜像：",
      [&](const QString& root, const std::atomic<bool>& cancel, const std::function<void(double)>& progress,
          std::vector<std::string>& options) {
        const QString zone = root + "/AUDIO_TS";
        if (!QDir().mkpath(zone) || !QDir().mkpath(root + "/VIDEO_TS")) return not_built("无法写入临时文件夹");
        std::vector<AudioZoneTrack> tracks;
        for (const AuthoringTrack& t : disc.tracks) tracks.push_back({t.audio, track_name(t)});
        AudioZoneResult written = write_audio_zone(tracks, zone, cancel, progress);
        if (!written.ok) return not_built("没有生成镜像：" + written.error, written.cancelled);
        layout = std::move(written.layout);
        const QString sort_list = QFileInfo(root).absolutePath() + "/dvd-audio.sort";
        if (!write_sort_list(sort_list, zone, written.files))
          return not_built("镜像所在的文件夹名里有换行，无法排列DVD-Audio的文件");
        options = {"-udf", "-sort", QFile::encodeName(sort_list).toStdString()};
        ImageResult ok;
        ok.ok = true;
        return ok;
      },
      [&](const QString& iso) { return fill_simple_manager(iso, layout); });
}

}  // namespace lumauth
