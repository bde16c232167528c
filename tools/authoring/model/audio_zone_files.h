#pragma once
// Where an audio zone's files go: a folder of their own (AUDIO_TS), or
// their sectors in an image being written, where every file must be
// written in disc order and each keeps its length once written.
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "aob_files.h"

namespace lumauth {

namespace iso {
class ImageWriter;
}

// The zone's folder on a disc.
inline constexpr const char* kAudioZoneFolder = "AUDIO_TS";

// Every file an audio zone with one title set may have, in disc order.
std::vector<std::string> audio_zone_file_names();

class AudioZoneFiles {
 public:
  explicit AudioZoneFiles(const QString& folder) : folder_(folder) {}
  explicit AudioZoneFiles(iso::ImageWriter& image) : image_(&image) {}

  // The next file in disc order.
  bool put(const char* name, const std::string& bytes);
  // A file put before, again, with as many bytes.
  bool replace(const char* name, const std::string& bytes);
  std::unique_ptr<AobFiles> aobs(int title_set, uint32_t sectors_per_file) const;
  // The first sector of a put file on the image; none in a folder.
  std::optional<uint32_t> image_sector(const char* name) const;
  const std::string& error() const { return error_; }

 private:
  bool write_file(const char* name, const std::string& bytes);

  QString folder_;
  iso::ImageWriter* image_ = nullptr;
  std::string error_;
};

}  // namespace lumauth
