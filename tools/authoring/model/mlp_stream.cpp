#include "mlp_stream.h"

namespace lumauth {

namespace {

constexpr size_t kBufferBytes = 1 << 20;
// An access unit's length is 12 bits of 16-bit words.
constexpr size_t kMostUnitBytes = 0xFFF * 2;
constexpr size_t kUnitHeaderBytes = 4;
constexpr size_t kMajorSyncBytes = 28;
constexpr uint32_t kMlpSync = 0xF8726FBB;

uint8_t byte(std::string_view b, size_t at) { return static_cast<uint8_t>(b[at]); }

int rate_of(int code) {
  switch (code) {
    case 0: return 48000;
    case 1: return 96000;
    case 2: return 192000;
    case 8: return 44100;
    case 9: return 88200;
    case 10: return 176400;
    default: return 0;
  }
}

size_t unit_length(std::string_view b) { return (size_t(byte(b, 0) & 0x0F) << 8 | byte(b, 1)) * 2; }

bool has_major_sync(std::string_view unit) {
  if (unit.size() < kUnitHeaderBytes + kMajorSyncBytes) return false;
  const uint32_t sync = uint32_t(byte(unit, 4)) << 24 | byte(unit, 5) << 16 | byte(unit, 6) << 8 | byte(unit, 7);
  return sync == kMlpSync;
}

// The check nibble: the nibbles of the unit header and of the substream
// directory XOR to 0xF.
bool check_nibble_holds(std::string_view unit, int substreams) {
  size_t at = has_major_sync(unit) ? kUnitHeaderBytes + kMajorSyncBytes : kUnitHeaderBytes;
  uint8_t parity = byte(unit, 0) ^ byte(unit, 1) ^ byte(unit, 2) ^ byte(unit, 3);
  for (int i = 0; i < substreams; ++i) {
    if (at + 2 > unit.size()) return false;
    const bool extra_word = byte(unit, at) & 0x80;
    parity ^= byte(unit, at) ^ byte(unit, at + 1);
    at += 2;
    if (extra_word) {
      if (at + 2 > unit.size()) return false;
      parity ^= byte(unit, at) ^ byte(unit, at + 1);
      at += 2;
    }
  }
  return ((parity >> 4 ^ parity) & 0xF) == 0xF;
}

}  // namespace

bool read_major_sync(std::string_view unit, MlpFormat& format) {
  if (!has_major_sync(unit)) return false;
  const std::string_view sync = unit.substr(kUnitHeaderBytes);
  format.bits_code = byte(sync, 4);
  format.rate_code = byte(sync, 5);
  format.channel_assignment = byte(sync, 7) & 0x1F;
  const int group1_rate = format.rate_code >> 4;
  format.sample_rate = rate_of(group1_rate);
  format.samples_per_unit = 40 << (group1_rate & 7);
  format.substreams = byte(sync, 16) >> 4;
  return format.sample_rate > 0 && format.substreams > 0;
}

MlpReader::MlpReader(const QString& path) : file_(path) {}

bool MlpReader::fail(std::string why) {
  if (error_.empty()) error_ = std::move(why);
  return false;
}

bool MlpReader::open() {
  if (!file_.open(QIODevice::ReadOnly)) return fail("无法读取MLP文件");
  size_ = file_.size();
  // The format only, at first: every track is opened before any is packed.
  buffer_.resize(kUnitHeaderBytes + kMajorSyncBytes);
  const bool whole_head = fill(buffer_.size());
  buffer_.resize(kBufferBytes);
  if (!whole_head) return fail("MLP文件太短，不是完整的MLP音频");
  const std::string_view head(buffer_.data() + begin_, end_ - begin_);
  if (!read_major_sync(head, format_)) {
    if (head.size() >= 8 && byte(head, 7) == 0xBA) return fail("这是TrueHD音频，DVD-Audio只能放MLP");
    return fail("文件开头没有MLP同步头，不是MLP音频或已损坏");
  }
  return true;
}

bool MlpReader::fill(size_t wanted) {
  if (end_ - begin_ >= wanted) return true;
  std::copy(buffer_.begin() + begin_, buffer_.begin() + end_, buffer_.begin());
  end_ -= begin_;
  begin_ = 0;
  while (end_ < buffer_.size()) {
    const qint64 got = file_.read(buffer_.data() + end_, static_cast<qint64>(buffer_.size() - end_));
    if (got < 0) return fail("读取MLP文件出错");
    if (got == 0) break;
    end_ += static_cast<size_t>(got);
  }
  return end_ - begin_ >= wanted;
}

bool MlpReader::next(std::string_view& unit) {
  if (!error_.empty()) return false;
  if (!fill(kUnitHeaderBytes)) {
    if (end_ == begin_) return false;
    return fail("MLP文件在第" + std::to_string(position_) + "字节处被截断");
  }
  const size_t length = unit_length({buffer_.data() + begin_, end_ - begin_});
  if (length < kUnitHeaderBytes || length > kMostUnitBytes)
    return fail("MLP文件在第" + std::to_string(position_) + "字节处已损坏（单元长度不对）");
  if (!fill(length)) return fail("MLP文件在第" + std::to_string(position_) + "字节处被截断");
  unit = std::string_view(buffer_.data() + begin_, length);
  MlpFormat seen;
  if (read_major_sync(unit, seen) && !(seen == format_))
    return fail("MLP文件在第" + std::to_string(position_) + "字节处改变了音频格式");
  if (!check_nibble_holds(unit, format_.substreams))
    return fail("MLP文件在第" + std::to_string(position_) + "字节处已损坏（校验不符）");
  begin_ += length;
  position_ += static_cast<int64_t>(length);
  return true;
}

}  // namespace lumauth
