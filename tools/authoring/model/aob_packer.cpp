#include "aob_packer.h"

#include <algorithm>
#include <cstring>

namespace lumauth {

namespace {

constexpr int kPackHeaderBytes = 14;
constexpr int kSystemHeaderBytes = 15;
constexpr int kPesStartBytes = 9;      // start code, length, two flag bytes, header length
constexpr int kStampBytes = 5;         // a PTS or a DTS
constexpr int kBufferFieldBytes = 3;   // PES extension flags and P-STD buffer size
// Sub-stream, counter, 0, the length of the rest, the unit pointer.
constexpr int kPrivateStartBytes = 6;
constexpr int kPaddingHeaderBytes = 6;
// 10.08 Mbit/s, the rate the sources give for AOBs: a pack's time on the
// 27 MHz clock, rounded up.
constexpr uint32_t kMuxRate = 25200;  // units of 50 bytes/s
constexpr int64_t kPackTime = (int64_t(kSectorBytes) * 27000000 + kMuxRate * 50 - 1) / (kMuxRate * 50);
// P-STD buffer: 10 units of 1024 bytes.
constexpr uint16_t kBufferField = 0x4000 | 0x2000 | 10;


}  // namespace

// Writes a pack into its sector in place.
class PackBytes {
 public:
  explicit PackBytes(char* sector) : bytes_(sector) {}
  void u8(unsigned v) { bytes_[at_++] = static_cast<char>(v); }
  void u16(unsigned v) { u8(v >> 8), u8(v); }
  void u24(unsigned v) { u8(v >> 16), u16(v); }
  void put(std::string_view s) { std::memcpy(bytes_ + at_, s.data(), s.size()), at_ += s.size(); }
  void fill(size_t n, unsigned v) { std::memset(bytes_ + at_, static_cast<int>(v), n), at_ += n; }
  void time_stamp(unsigned prefix, int64_t t) {
    const uint64_t v = static_cast<uint64_t>(t) & ((1ull << 33) - 1);
    u8(prefix << 4 | (v >> 29 & 0x0E) | 1);
    u16(static_cast<unsigned>((v >> 14 & 0xFFFE) | 1));
    u16(static_cast<unsigned>((v << 1 & 0xFFFE) | 1));
  }
  void clock(int64_t scr) {
    const uint64_t base = static_cast<uint64_t>(scr / 300) & ((1ull << 33) - 1);
    const unsigned ext = static_cast<unsigned>(scr % 300);
    u8(0x40 | (base >> 27 & 0x38) | 0x04 | (base >> 28 & 0x03));
    u8(base >> 20 & 0xFF);
    u8((base >> 12 & 0xF8) | 0x04 | (base >> 13 & 0x03));
    u8(base >> 5 & 0xFF);
    u8((base << 3 & 0xF8) | 0x04 | (ext >> 7 & 0x03));
    u8((ext << 1 & 0xFE) | 1);
  }
  size_t size() const { return at_; }

 private:
  char* bytes_;
  size_t at_ = 0;
};

AobPacker::AobPacker(AobFiles& out) : out_(out) {}

int AobPacker::stamp_bytes() const { return kStampBytes * (stream_.dts ? 2 : 1); }

int AobPacker::payload_room(bool title_start) const {
  return kSectorBytes - kPackHeaderBytes - (title_start ? kSystemHeaderBytes + kBufferFieldBytes : 0) -
         kPesStartBytes - stamp_bytes() - kPrivateStartBytes - static_cast<int>(stream_.fields.size());
}

void AobPacker::begin_title(const AobStream& stream) {
  stream_ = stream;
  title_start_ = true;
  scr_ = 0;
  counter_ = 0;
}

bool AobPacker::add_unit(std::string_view unit, int64_t pts) {
  if (pending_.empty()) current_pts_ = pts;
  starts_.push_back({track_bytes_, pts});
  pending_.append(unit);
  track_bytes_ += static_cast<int64_t>(unit.size());
  while (pending_.size() >= static_cast<size_t>(payload_room(false)))
    if (!write_pack()) return false;
  return true;
}

bool AobPacker::end_track() {
  while (!pending_.empty())
    if (!write_pack()) return false;
  starts_.clear();
  pending_from_ = track_bytes_ = 0;
  return true;
}

// What the next pack holds and how its bytes add up to a sector.
struct AobPacker::PackPlan {
  bool title_start = false;
  size_t payload = 0;       // bytes of pending_ it carries
  int header_padding = 0;   // after the private header's fields
  int private_bytes = 0;    // the private header, with its padding
  bool unit_starts = false;  // a unit starts in it: it carries that unit's time stamps
  UnitStart first{0, 0};
  int stuffing = 0;         // in the PES header
  int gap = 0;              // the padding packet, 0 when none
  int header_data = 0;      // the PES header's data length
};

AobPacker::PackPlan AobPacker::plan_pack() const {
  PackPlan plan;
  plan.title_start = title_start_;
  const int room = payload_room(plan.title_start);
  // A full pack carries whole granules and pads its private header with
  // the rest; a track's last pack carries what is left.
  const bool full = pending_.size() >= static_cast<size_t>(room);
  plan.payload = full ? static_cast<size_t>(room - room % stream_.granule) : pending_.size();
  plan.header_padding = full ? room % stream_.granule : 0;
  plan.private_bytes = kPrivateStartBytes + static_cast<int>(stream_.fields.size()) + plan.header_padding;
  plan.unit_starts =
      !starts_.empty() && starts_.front().offset < pending_from_ + static_cast<int64_t>(plan.payload);
  if (plan.unit_starts) plan.first = starts_.front();
  // Room the payload leaves: a padding packet, or stuffing in the PES
  // header where a padding packet does not fit; a pack without a time
  // stamp stuffs the bytes the stamp would take.
  plan.stuffing = plan.unit_starts ? 0 : stamp_bytes();
  plan.gap = room - plan.header_padding - static_cast<int>(plan.payload);
  if (plan.gap < kPaddingHeaderBytes) plan.stuffing += plan.gap, plan.gap = 0;
  plan.header_data = (plan.unit_starts ? stamp_bytes() : 0) + (plan.title_start ? kBufferFieldBytes : 0) +
                     plan.stuffing;
  return plan;
}

// The pack header, the system header on a title's first pack, and the PES
// header with its time stamps.
void AobPacker::write_headers(PackBytes& p, const PackPlan& plan) const {
  p.u24(0x000001), p.u8(0xBA);
  p.clock(scr_);
  p.u24(kMuxRate << 2 | 0x03);
  p.u8(0xF8);
  if (plan.title_start) {
    p.u24(0x000001), p.u8(0xBB), p.u16(kSystemHeaderBytes - 6);
    p.u24(0x800001 | kMuxRate << 1);  // rate bound
    p.u8(1 << 2);                     // one audio stream, variable rate
    p.u8(0xA0);                       // audio locked to the clock, no video
    p.u8(0x7F);
    p.u8(0xBD), p.u16(0xC000 | (kBufferField & 0x3FFF));
  }
  p.u24(0x000001), p.u8(0xBD);
  p.u16(static_cast<unsigned>(3 + plan.header_data + plan.private_bytes + plan.payload));
  p.u8(0x81);  // MPEG-2, original
  const unsigned stamps = plan.unit_starts ? (stream_.dts ? 0xC0 : 0x80) : 0;
  p.u8(stamps | (plan.title_start ? 0x01 : 0));
  p.u8(static_cast<unsigned>(plan.header_data));
  if (plan.unit_starts) {
    p.time_stamp(stream_.dts ? 0x3 : 0x2, plan.first.pts);
    if (stream_.dts) p.time_stamp(0x1, plan.first.pts);
  }
  if (plan.title_start) p.u8(0x1E), p.u16(kBufferField);
  p.fill(static_cast<size_t>(plan.stuffing), 0xFF);
}

// Sub-stream, counter, 0, the length of the rest, then the pointer to the
// first unit, counted from the pointer's last byte, and the stream's fields.
void AobPacker::write_private_header(PackBytes& p, const PackPlan& plan) {
  p.u8(stream_.substream), p.u8(counter_++ & 0x1F), p.u8(0), p.u8(static_cast<unsigned>(plan.private_bytes - 4));
  p.u16(plan.unit_starts ? static_cast<unsigned>(plan.first.offset - pending_from_ + plan.private_bytes -
                                                 kPrivateStartBytes + 1)
                         : 0);
  p.put(stream_.fields);
  p.fill(static_cast<size_t>(plan.header_padding), 0xFF);
}

// The pack's bytes are out: the units that started in them are behind.
void AobPacker::advance(size_t payload) {
  pending_.erase(0, payload);
  pending_from_ += static_cast<int64_t>(payload);
  while (!starts_.empty() && starts_.front().offset < pending_from_) {
    current_pts_ = starts_.front().pts;
    starts_.pop_front();
  }
  title_start_ = false;
}

bool AobPacker::write_pack() {
  const PackPlan plan = plan_pack();
  if (plan.unit_starts && plan.first.offset == pending_from_) current_pts_ = plan.first.pts;
  // The clock: one pack's time after the last, and no more than the lead
  // before the unit the pack's first byte belongs to is decoded.
  if (!plan.title_start) scr_ = std::max(scr_ + kPackTime, (current_pts_ - kFirstPts) * 300);

  PackBytes p(out_.next_sector());
  write_headers(p, plan);
  write_private_header(p, plan);
  p.put(std::string_view(pending_).substr(0, plan.payload));
  if (plan.gap > 0) {
    p.u24(0x000001), p.u8(0xBE), p.u16(static_cast<unsigned>(plan.gap - kPaddingHeaderBytes));
    p.fill(static_cast<size_t>(plan.gap - kPaddingHeaderBytes), 0xFF);
  }
  if (p.size() != kSectorBytes) return false;
  advance(plan.payload);
  return out_.commit();
}

}  // namespace lumauth
