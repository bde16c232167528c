#pragma once
// An audio zone read back from a made disc, for its check: the tracks the
// title set lists (format, time and sectors), how many stills the still set
// holds, the AOBs as one run of sectors, and what each pack carries.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dvd_audio_ifo.h"
#include "image_files.h"

namespace lumauth {

struct ZoneTrack {
  int title = 0, number = 0;  // 1-based; the number within its title
  AudioFormatRecord format;
  uint32_t first_pts = 0, pts_length = 0;
  uint32_t first_sector = 0, last_sector = 0;  // from ATS_01_1.AOB's first
};

struct ZoneRead {
  std::string error;  // UTF-8; empty when the zone was read
  std::vector<ZoneTrack> tracks;  // in title order
  int stills = 0;                 // the pictures AUDIO_SV.IFO lists
};

ZoneRead read_audio_zone(ImageFiles& files);

// ATS_01_1.AOB to ATS_01_9.AOB as one run of sectors.
class AobSectors {
 public:
  explicit AobSectors(ImageFiles& files);
  uint32_t sectors() const { return total_; }
  // `count` sectors from `first`; fewer where the AOBs end or cannot be read.
  std::string read(uint32_t first, uint32_t count);

 private:
  ImageFiles& files_;
  std::vector<std::pair<std::string, uint32_t>> parts_;  // file, sectors
  uint32_t total_ = 0;
};

// What a 2048-byte pack carries: the stream (0xBD private stream 1, 0xE0
// video) and for private stream 1 its sub-stream, and the payload after
// every header. False when it is no program stream pack of one such packet.
struct PackPayload {
  uint8_t stream = 0, substream = 0;
  int64_t pts = -1;  // 90 kHz; -1 without
  std::string_view bytes;
};
bool pack_payload(std::string_view pack, PackPayload& out);

}  // namespace lumauth
