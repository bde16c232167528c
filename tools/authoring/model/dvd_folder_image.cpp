/*
 * Puts a DVD's VIDEO_TS into an image: the folder's files are sorted into disc order, the image is
 * planned from that list, and the same list then drives the copying. The writer is opened before
 * the first copy and finished only after the last has succeeded; a cancel or failure while copying
 * returns before that step.
 */
#include "dvd_folder_image.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "audio_zone_files.h"
#include "image_steps.h"
#include "iso/image_writer.h"

namespace lumauth {

std::vector<std::string> video_zone_files(const QString& folder) {
  // Keys compare as text, title set first: VIDEO_TS.IFO is 000, VIDEO_TS.VOB 001S, VIDEO_TS.BUP
  // 009, then VTS_01_0.IFO 010, VTS_01_1.VOB 0111 and VTS_01_0.BUP 019.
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

iso::ImageTree dvd_image_plan(const std::vector<std::string>& audio, const std::vector<std::string>& video) {
  // AUDIO_TS must stay first, as the loops address the folders by index; it is there even when
  // `audio` is empty.
  iso::ImageTree plan{{{kAudioZoneFolder, {}}, {kVideoZoneFolder, {}}}};
  for (const std::string& name : audio) plan.folders[0].files.push_back({name});
  for (const std::string& name : video) plan.folders[1].files.push_back({name});
  return plan;
}

ImageResult copy_video_zone(iso::ImageWriter& image, const QString& folder, const std::vector<std::string>& files,
                            const std::atomic<bool>& cancel, Progress& progress) {
  uint64_t total = 0, before = 0;
  for (const std::string& name : files) total += uint64_t(QFileInfo(QDir(folder).filePath(QString::fromStdString(name))).size());
  for (const std::string& name : files) {
    uint64_t copied = 0;
    const bool ok = image.copy(kVideoZoneFolder, name, QDir(folder).filePath(QString::fromStdString(name)),
                               [&](uint64_t bytes) {
                                 copied = bytes;
                                 // With files of 100 and 300 bytes, halfway through the second
                                 // gives (100 + 150) / 400 = 0.625; the max avoids dividing by
                                 // zero when the files are all empty.
                                 progress.at(double(before + bytes) / double(std::max<uint64_t>(1, total)));
                                 return !cancel;
                               });
    // Tested before `ok`, so a copy stopped by a cancel is not reported as a write error.
    if (cancel) return image_failed({}, true);
    if (!ok) return image_failed("无法写入光盘镜像：" + image.error());
    before += copied;
  }
  return step_done();
}

ImageResult write_dvd_video_image(const QString& root, const QString& iso, const std::string& volume,
                                  const std::atomic<bool>& cancel, Progress& progress) {
  const QString videos = root + "/" + kVideoZoneFolder;
  const std::vector<std::string> files = video_zone_files(videos);
  iso::ImageWriter image(iso, volume, dvd_image_plan({}, files));
  if (!image.open()) return image_failed("无法写入光盘镜像：" + image.error());
  const ImageResult copied = copy_video_zone(image, videos, files, cancel, progress);
  if (!copied.ok) return copied;
  if (!image.finish()) return image_failed("无法写入光盘镜像：" + image.error());
  return step_done();
}

}  // namespace lumauth
