#include "dvd_audio_lpcm.h"

#include <array>
#include <bit>

namespace lumauth {

namespace {

// WAVE_FORMAT_EXTENSIBLE speaker bits.
constexpr uint64_t kFL = 0x1, kFR = 0x2, kFC = 0x4, kLFE = 0x8, kBL = 0x10, kBR = 0x20, kBC = 0x100, kSL = 0x200,
                   kSR = 0x400;

// The channel assignments whose groups list their speakers in WAV order
// (L R, then C, LFE, surround), so that a WAV's channels go in as they are.
struct Assignment {
  uint8_t code;
  uint64_t mask;  // with back surrounds; side ones are taken alike
};
constexpr std::array<Assignment, 13> kAssignments{{
    {0, kFC},
    {1, kFL | kFR},
    {2, kFL | kFR | kBC},
    {3, kFL | kFR | kBL | kBR},
    {4, kFL | kFR | kLFE},
    {5, kFL | kFR | kLFE | kBC},
    {6, kFL | kFR | kLFE | kBL | kBR},
    {7, kFL | kFR | kFC},
    {8, kFL | kFR | kFC | kBC},
    {9, kFL | kFR | kFC | kBL | kBR},
    {10, kFL | kFR | kFC | kLFE},
    {11, kFL | kFR | kFC | kLFE | kBC},
    {12, kFL | kFR | kFC | kLFE | kBL | kBR},
}};

// A WAV that names no speakers: the usual layout of its channel count.
uint64_t usual_mask(int channels) {
  switch (channels) {
    case 1: return kFC;
    case 2: return kFL | kFR;
    case 3: return kFL | kFR | kFC;
    case 4: return kFL | kFR | kBL | kBR;
    case 5: return kFL | kFR | kFC | kBL | kBR;
    case 6: return kFL | kFR | kFC | kLFE | kBL | kBR;
    default: return 0;
  }
}

int rate_code(int rate) {
  switch (rate) {
    case 48000: return 0;
    case 96000: return 1;
    case 192000: return 2;
    case 44100: return 8;
    case 88200: return 9;
    case 176400: return 10;
    default: return -1;
  }
}

int bits_code(int bits) { return bits == 16 ? 0 : bits == 20 ? 1 : 2; }

}  // namespace

int LpcmFormat::samples_per_unit() const { return 40 << (rate_code(sample_rate) & 7); }

AudioFormatRecord LpcmFormat::record() const {
  return {false, both_groups_code(channel_assignment, bits_code(bits)),
          both_groups_code(channel_assignment, rate_code(sample_rate)), channel_assignment};
}

std::string LpcmFormat::header_fields() const {
  // After the pointer: 0x10, the bits and rates of both groups, 0, the
  // channel assignment, 0x80, three zeros (as the published dump of a
  // commercial disc shows them; the 0x10 and 0x80 are not explained there).
  const AudioFormatRecord r = record();
  return std::string{char(0x10), char(r.bits_code), char(r.rate_code), 0, char(r.channel_assignment), char(0x80), 0, 0,
                     0};
}

bool lpcm_format_for(int sample_rate, int bits, int channels, uint64_t channel_mask, LpcmFormat& format,
                     std::string& refusal) {
  const std::string what = std::to_string(sample_rate) + " Hz " + std::to_string(bits) + "位 " +
                           std::to_string(channels) + "声道";
  if (bits != 16 && bits != 24) return refusal = "DVD-Audio的LPCM只能是16或24位（" + what + "）", false;
  if (rate_code(sample_rate) < 0)
    return refusal = "DVD-Audio的LPCM只能是44.1、48、88.2、96 kHz，或立体声的176.4、192 kHz（" + what + "）", false;
  if (channels < 1 || channels > 6) return refusal = "DVD-Audio的LPCM只能有1到6个声道（" + what + "）", false;
  if (sample_rate > 96000 && channels > 2)
    return refusal = "DVD-Audio的176.4和192 kHz只能是单声道或立体声（" + what + "）", false;
  const int64_t rate = int64_t(sample_rate) * channels * bits;
  if (rate > kMostLpcmBitRate)
    return refusal = "LPCM码率" + std::to_string(rate / 1000) + " kbps超过DVD-Audio的上限9600 kbps（" + what + "）",
           false;
  // Side surrounds are the disc's surrounds as back ones are.
  uint64_t mask = channel_mask ? channel_mask : usual_mask(channels);
  if (mask & (kSL | kSR)) mask = (mask & ~(kSL | kSR)) | ((mask & kSL) ? kBL : 0) | ((mask & kSR) ? kBR : 0);
  for (const Assignment& a : kAssignments) {
    if (a.mask != mask) continue;
    format = {sample_rate, bits, channels, a.code};
    return true;
  }
  return refusal = "DVD-Audio没有这种声道排列（" + what + "）", false;
}

namespace {

// The channels of a two-frame chunk in the order its blocks take them, and
// how many the first block holds.
struct ChunkBlocks {
  std::array<int, 6> channels;
  int first_block;
};

ChunkBlocks chunk_blocks(int bits, int channels) {
  if (channels == 6) return {{2, 3, 0, 1, 4, 5}, 2};
  if (bits == 16) return {{0, 1, 2, 3, 4, 5}, channels};
  const int front = channels < 2 ? channels : 2;
  ChunkBlocks b{{}, channels - front};
  for (int c = front, at = 0; c < channels; ++c) b.channels[size_t(at++)] = c;
  for (int c = 0; c < front; ++c) b.channels[size_t(channels - front + c)] = c;
  return b;
}

}  // namespace

void append_lpcm_group(const LpcmFormat& f, const char* frames, std::string& out) {
  const int bytes = f.bits / 8;
  const ChunkBlocks blocks = chunk_blocks(f.bits, f.channels);
  const auto sample = [&](int frame, int channel) {
    return frames + (frame * f.channels + channel) * bytes;  // little-endian
  };
  const auto put_block = [&](int from, int to) {
    for (int frame = 0; frame < 2; ++frame)
      for (int i = from; i < to; ++i) {
        const char* s = sample(frame, blocks.channels[size_t(i)]);
        out += s[bytes - 1], out += s[bytes - 2];
      }
    if (bytes == 3)
      for (int frame = 0; frame < 2; ++frame)
        for (int i = from; i < to; ++i) out += sample(frame, blocks.channels[size_t(i)])[0];
  };
  put_block(0, blocks.first_block);
  put_block(blocks.first_block, f.channels);
}

void read_lpcm_group(const LpcmFormat& f, const char* chunk, std::string& out) {
  const int bytes = f.bits / 8;
  const ChunkBlocks blocks = chunk_blocks(f.bits, f.channels);
  const size_t at = out.size();
  out.resize(at + size_t(f.group_bytes()));
  char* frames = out.data() + at;
  const auto sample = [&](int frame, int i) { return frames + (frame * f.channels + blocks.channels[size_t(i)]) * bytes; };
  const auto take_block = [&](int from, int to) {
    for (int frame = 0; frame < 2; ++frame)
      for (int i = from; i < to; ++i) {
        char* s = sample(frame, i);
        s[bytes - 1] = *chunk++, s[bytes - 2] = *chunk++;
      }
    if (bytes == 3)
      for (int frame = 0; frame < 2; ++frame)
        for (int i = from; i < to; ++i) sample(frame, i)[0] = *chunk++;
  };
  take_block(0, blocks.first_block);
  take_block(blocks.first_block, f.channels);
}

bool lpcm_format_of(const AudioFormatRecord& r, LpcmFormat& f) {
  const int bits = r.bits_code >> 4, rate = r.rate_code >> 4;
  if (r.mlp || r.bits_code != both_groups_code(r.channel_assignment, bits) ||
      r.rate_code != both_groups_code(r.channel_assignment, rate) || bits > 2 || bits == 1)
    return false;
  for (const Assignment& a : kAssignments) {
    if (a.code != r.channel_assignment) continue;
    const int hz = sample_rate_of_code(rate);
    if (hz == 0) return false;
    f = {hz, bits == 0 ? 16 : 24, std::popcount(a.mask), a.code};
    return true;
  }
  return false;
}

}  // namespace lumauth
