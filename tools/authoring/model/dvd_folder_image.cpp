#include "dvd_folder_image.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "audio_zone_files.h"
#include "image_steps.h"
#include "iso/image_writer.h"

namespace lumauth {

std::vector<std::string> video_zone_files(const QString& folder) {
  const auto rank = [](const QString& name) {
    const QString set = name.startsWith("VIDEO_TS") ? "00" : name.mid(4, 2);
    const QString part = name.endsWith(".IFO") ? "0" : name.endsWith(".BUP") ? "9" : "1" + name.mid(7, 1);
    return set + part;
  };
  QStringList names = QDir(folder).entryList({"*.IFO", "*.VOB", "*.BUP"}, QDir::Files);
  std::sort(names.begin(), names.end(), [&](const QString& a, const QString& b) { return rank(a) < rank(b); });
  std::vector<std::string> files;
  for (const QString& n : names) files.push_back(n.toStdString());
  return files;
}

uint64_t bytes_of(const QString& folder, const std::vector<std::string>& names) {
  uint64_t bytes = 0;
  for (const std::string& n : names) bytes += static_cast<uint64_t>(QFileInfo(QDir(folder).filePath(QString::fromStdString(n))).size());
  return bytes;
}

ImageResult copy_into_image(iso::ImageWriter& image, const QString& folder, const std::string& image_folder,
                            const std::vector<std::string>& names, const std::atomic<bool>& cancel,
                            const std::function<void(uint64_t)>& copied) {
  uint64_t before = 0;
  for (const std::string& name : names) {
    const QString source = QDir(folder).filePath(QString::fromStdString(name));
    const bool ok = image.copy(image_folder, name, source, [&](uint64_t bytes) {
      if (copied) copied(before + bytes);
      return !cancel;
    });
    if (cancel) return image_failed({}, true);
    if (!ok) return image_failed("无法写入光盘镜像：" + image.error());
    before += static_cast<uint64_t>(QFileInfo(source).size());
  }
  return step_done();
}

ImageResult write_dvd_video_image(const QString& root, const QString& iso, const std::string& volume,
                                  const std::atomic<bool>& cancel, Progress& progress) {
  const QString videos = root + "/" + kVideoZoneFolder;
  const std::vector<std::string> files = video_zone_files(videos);
  iso::ImageTree plan{{{kAudioZoneFolder, {}}, {kVideoZoneFolder, {}}}};
  for (const std::string& f : files) plan.folders[1].files.push_back({f});
  iso::ImageWriter image(iso, volume, plan);
  if (!image.open()) return image_failed("无法写入光盘镜像：" + image.error());
  const double total = static_cast<double>(std::max<uint64_t>(1, bytes_of(videos, files)));
  const ImageResult copied = copy_into_image(image, videos, kVideoZoneFolder, files, cancel,
                                             [&](uint64_t bytes) { progress.at(double(bytes) / total); });
  if (!copied.ok) return copied;
  if (!image.finish()) return image_failed("无法写入光盘镜像：" + image.error());
  return step_done();
}

}  // namespace lumauth
