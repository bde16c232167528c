#include "aob_packer.h"

#include <algorithm>
#include <cstring>

namespace lumauth {

namespace {

constexpr int kPackHeaderBytes = 14;
constexpr int kSystemHeaderBytes = 15;
constexpr int kPesStartBytes = 9;      // start code, length, two flag bytes, header length
constexpr int kTimeStampBytes = 10;    // PTS and DTS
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

}  // namespace

AobPacker::AobPacker(AobFiles& out) : out_(out) {}

int AobPacker::payload_room(bool title_start) const {
  return kSectorBytes - kPackHeaderBytes - (title_start ? kSystemHeaderBytes + kBufferFieldBytes : 0) -
         kPesStartBytes - kTimeStampBytes - kPrivateStartBytes - static_cast<int>(stream_.fields.size());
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

bool AobPacker::write_pack() {
  const bool title_start = title_start_;
  const int room = payload_room(title_start);
  // A full pack carries whole granules and pads its private header with
  // the rest; a track's last pack carries what is left.
  const bool full = pending_.size() >= static_cast<size_t>(room);
  const size_t payload = full ? static_cast<size_t>(room - room % stream_.granule) : pending_.size();
  const int header_padding = full ? room % stream_.granule : 0;
  const int private_bytes = kPrivateStartBytes + static_cast<int>(stream_.fields.size()) + header_padding;
  const bool unit_starts = !starts_.empty() && starts_.front().offset < pending_from_ + static_cast<int64_t>(payload);
  const UnitStart first = unit_starts ? starts_.front() : UnitStart{0, 0};
  if (unit_starts && first.offset == pending_from_) current_pts_ = first.pts;

  // The clock: one pack's time after the last, and no more than the lead
  // before the unit the pack's first byte belongs to is decoded.
  if (!title_start) scr_ = std::max(scr_ + kPackTime, (current_pts_ - kFirstPts) * 300);

  // Room the payload leaves: a padding packet, or stuffing in the PES
  // header where a padding packet does not fit; a pack without a time
  // stamp stuffs the bytes the stamp would take.
  int stuffing = unit_starts ? 0 : kTimeStampBytes;
  int gap = room - header_padding - static_cast<int>(payload);
  if (gap < kPaddingHeaderBytes) stuffing += gap, gap = 0;
  const int header_data = (unit_starts ? kTimeStampBytes : 0) + (title_start ? kBufferFieldBytes : 0) + stuffing;

  PackBytes p(out_.next_sector());
  p.u24(0x000001), p.u8(0xBA);
  p.clock(scr_);
  p.u24(kMuxRate << 2 | 0x03);
  p.u8(0xF8);
  if (title_start) {
    p.u24(0x000001), p.u8(0xBB), p.u16(kSystemHeaderBytes - 6);
    p.u24(0x800001 | kMuxRate << 1);  // rate bound
    p.u8(1 << 2);                     // one audio stream, variable rate
    p.u8(0xA0);                       // audio locked to the clock, no video
    p.u8(0x7F);
    p.u8(0xBD), p.u16(0xC000 | (kBufferField & 0x3FFF));
  }
  p.u24(0x000001), p.u8(0xBD);
  p.u16(static_cast<unsigned>(3 + header_data + private_bytes + payload));
  p.u8(0x81);  // MPEG-2, original
  p.u8((unit_starts ? 0xC0 : 0) | (title_start ? 0x01 : 0));
  p.u8(static_cast<unsigned>(header_data));
  if (unit_starts) p.time_stamp(0x3, first.pts), p.time_stamp(0x1, first.pts);
  if (title_start) p.u8(0x1E), p.u16(kBufferField);
  p.fill(static_cast<size_t>(stuffing), 0xFF);
  // Private header: sub-stream, counter, 0, the length of the rest, then
  // the pointer to the first unit, counted from the pointer's last byte.
  p.u8(stream_.substream), p.u8(counter_++ & 0x1F), p.u8(0), p.u8(static_cast<unsigned>(private_bytes - 4));
  p.u16(unit_starts ? static_cast<unsigned>(first.offset - pending_from_ + private_bytes - kPrivateStartBytes + 1) : 0);
  p.put(stream_.fields);
  p.fill(static_cast<size_t>(header_padding), 0xFF);
  p.put(std::string_view(pending_).substr(0, payload));
  if (gap > 0) {
    p.u24(0x000001), p.u8(0xBE), p.u16(static_cast<unsigned>(gap - kPaddingHeaderBytes));
    p.fill(static_cast<size_t>(gap - kPaddingHeaderBytes), 0xFF);
  }
  if (p.size() != kSectorBytes) return false;

  pending_.erase(0, payload);
  pending_from_ += static_cast<int64_t>(payload);
  while (!starts_.empty() && starts_.front().offset < pending_from_) {
    current_pts_ = starts_.front().pts;
    starts_.pop_front();
  }
  title_start_ = false;
  return out_.commit();
}

}  // namespace lumauth
