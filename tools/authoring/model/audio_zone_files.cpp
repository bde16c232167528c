/*
 * Sends each file of the zone either to a folder or to an image, depending on which constructor
 * was used: image_ is null for a folder. A failed put or replace leaves its message in error_.
 */
#include "audio_zone_files.h"

#include <QDir>
#include <QFile>

#include "iso/image_writer.h"

namespace lumauth {

std::vector<std::string> audio_zone_file_names() {
  std::vector<std::string> names = {"AUDIO_PP.IFO", "AUDIO_TS.IFO", "AUDIO_TS.BUP",
                                    "AUDIO_SV.IFO", "AUDIO_SV.VOB", "AUDIO_SV.BUP", "ATS_01_0.IFO"};
  // Lists the most AOBs a title set may have, so a zone may well use fewer of these names.
  for (int file = 1; file <= kMostAobFiles; ++file) names.push_back(aob_file_name(1, file).toStdString());
  names.push_back("ATS_01_0.BUP");
  return names;
}

bool AudioZoneFiles::write_file(const char* name, const std::string& bytes) {
  QFile f(QDir(folder_).filePath(name));
  // QFile buffers its writes, so a full disk may show only at the flush.
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
      f.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size()) && f.flush())
    return true;
  error_ = std::string("无法写入 ") + name;
  return false;
}

bool AudioZoneFiles::put(const char* name, const std::string& bytes) {
  if (!image_) return write_file(name, bytes);
  if (image_->add(kAudioZoneFolder, name, bytes)) return true;
  error_ = image_->error();
  return false;
}

// In a folder this simply truncates and writes anew; in an image the bytes are rewritten in place.
bool AudioZoneFiles::replace(const char* name, const std::string& bytes) {
  if (!image_) return write_file(name, bytes);
  if (image_->rewrite(kAudioZoneFolder, name, bytes)) return true;
  error_ = image_->error();
  return false;
}

std::unique_ptr<AobFiles> AudioZoneFiles::aobs(int title_set, uint32_t sectors_per_file) const {
  if (image_) return std::make_unique<AobFiles>(*image_, kAudioZoneFolder, title_set, sectors_per_file);
  return std::make_unique<AobFiles>(folder_, title_set, sectors_per_file);
}

std::optional<uint32_t> AudioZoneFiles::image_sector(const char* name) const {
  return image_ ? image_->sector_of(kAudioZoneFolder, name) : std::nullopt;
}

}  // namespace lumauth
