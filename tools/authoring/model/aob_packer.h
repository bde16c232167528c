#pragma once
// Packs a title set's audio into the MPEG-2 program stream of its AOB
// files: 2048-byte packs, each a pack header and one PES packet of private
// stream 1 whose private header names the sub-stream (0xA1 for MLP, 0xA0
// for LPCM) and, for LPCM, the samples' format. The
// first pack of a title also carries the system header and the decoder's
// buffer size. A pack in which an access unit starts carries that unit's
// PTS (and for MLP the same DTS; LPCM packs carry the PTS alone, as the
// published dump of a commercial disc and the open authoring tool have them)
// and points at it; one in which none starts carries neither. Every track starts a pack of its own, so its sectors can be
// played (or cut out) alone; its last pack ends in a padding packet.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "aob_files.h"

namespace lumauth {

// Ticks of the 90 kHz clock between a title's first pack arriving and its
// first unit being decoded; the first PTS of every title.
inline constexpr int64_t kFirstPts = 585;
inline constexpr uint8_t kMlpSubstream = 0xA1;
inline constexpr uint8_t kLpcmSubstream = 0xA0;

// What a title's packs carry: the sub-stream, the private header's fields
// after the unit pointer, and the unit of bytes a pack's payload is a whole
// number of (LPCM is read a group of samples at a time; the rest of a full
// pack pads the private header).
struct AobStream {
  uint8_t substream = kMlpSubstream;
  std::string fields = std::string(4, '\0');
  int granule = 1;
  bool dts = true;  // a DTS beside each PTS
};

class PackBytes;

class AobPacker {
 public:
  explicit AobPacker(AobFiles& out);
  // The next pack starts a title carrying `stream`: the system clock and
  // the pack counter start again.
  void begin_title(const AobStream& stream);
  // An access unit whose first sample is presented at `pts` (90 kHz).
  bool add_unit(std::string_view unit, int64_t pts);
  // Writes what is left of the track; the next unit starts a new pack.
  bool end_track();
  // The sector the next pack goes to.
  uint32_t sector() const { return out_.sectors(); }

 private:
  struct UnitStart {
    int64_t offset;  // in the track's bytes
    int64_t pts;
  };
  struct PackPlan;
  bool write_pack();
  int payload_room(bool title_start) const;
  int stamp_bytes() const;
  PackPlan plan_pack() const;
  void write_headers(PackBytes& p, const PackPlan& plan) const;
  void write_private_header(PackBytes& p, const PackPlan& plan);
  void advance(size_t payload);

  AobFiles& out_;
  AobStream stream_;
  std::string pending_;       // bytes not yet packed
  int64_t pending_from_ = 0;  // offset of pending_[0] in the track
  int64_t track_bytes_ = 0;
  std::deque<UnitStart> starts_;  // of the units starting in pending_
  int64_t current_pts_ = 0;       // of the unit pending_[0] belongs to
  bool title_start_ = true;
  int64_t scr_ = 0;  // 27 MHz
  uint8_t counter_ = 0;
};

}  // namespace lumauth
