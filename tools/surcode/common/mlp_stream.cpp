/*
 * Encodes the speaker files to a raw MLP stream that carries the requested channel assignment. The
 * table pairs each assignment with an encoder layout of equal channel count. Packets pass through
 * a callback that patches the major syncs on their way to a partial file, while the audio data
 * stays as encoded. The file is committed only if at least one sync was patched and the run was
 * not cancelled.
 */
#include "surcode/common/mlp_stream.h"

#include <cstring>

#include "common/tool_failure.h"
#include "surcode/common/frame_encoder.h"
#include "surcode/common/partial_file.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/crc.h>
}

namespace lumt::surcode {

namespace {

struct Assignment {
  int code;
  std::vector<int> speakers;  // stream order
  // FFmpeg's encoder writes its own assignment for a layout of the same
  // channel count; the major syncs are then rewritten to `code`.
  uint64_t encoder_layout;
  uint8_t occupancy, summary;  // the major sync's channel-meaning fields for `code`
};

// Codes 6 and 9 share an encoder layout. For 6 the LFE samples travel in the third channel, which
// that layout calls the centre, and the rewritten sync gives them their real meaning.
const Assignment kAssignments[] = {
    {1, {kL, kR}, AV_CH_LAYOUT_STEREO, 0x03, 0x1b},
    {4, {kL, kR, kLFE}, AV_CH_LAYOUT_2POINT1, 0x07, 0x03},
    {3, {kL, kR, kSL, kSR}, AV_CH_LAYOUT_QUAD, 0x0F, 0x19},
    {6, {kL, kR, kLFE, kSL, kSR}, AV_CH_LAYOUT_5POINT0_BACK, 0x1F, 0x01},
    {9, {kL, kR, kC, kSL, kSR}, AV_CH_LAYOUT_5POINT0_BACK, 0x1F, 0x18},
    {17, {kL, kR, kC, kLFE, kSL, kSR}, AV_CH_LAYOUT_5POINT1_BACK, 0x3F, 0x00},
};

const Assignment* find(int code) {
  for (const auto& a : kAssignments)
    if (a.code == code) return &a;
  return nullptr;
}

constexpr int kMajorSyncBytes = 28;

// MLP's 16-bit check: a CRC (polynomial 0x2D) over all but the last two
// bytes, then those two bytes XORed in.
uint16_t major_sync_check(const uint8_t* p) {
  static AVCRC table[1024];
  // A static initializer runs once, even with several threads, so the table is filled before its
  // first use.
  static const bool ready = av_crc_init(table, 0, 16, 0x002D, sizeof table) == 0;
  (void)ready;
  // The CRC covers bytes 0 to 23; bytes 24 and 25 are XORed in as a little-endian pair, and the
  // result is stored in bytes 26 and 27.
  uint16_t crc = static_cast<uint16_t>(av_crc(table, 0, p, 24));
  return crc ^ static_cast<uint16_t>(p[24] | p[25] << 8);
}

}  // namespace

bool is_supported_assignment(int code) { return find(code) != nullptr; }

std::vector<int> assignment_speakers(int code) {
  const Assignment* a = find(code);
  return a ? a->speakers : std::vector<int>{};
}

// Changes nothing unless the code is known, the sync word matches and the stored check is right,
// so bytes that merely resemble a sync are left alone.
bool set_major_sync_assignment(uint8_t* p, int code) {
  const Assignment* a = find(code);
  if (!a || p[0] != 0xF8 || p[1] != 0x72 || p[2] != 0x6F || p[3] != 0xBB) return false;
  if (major_sync_check(p) != static_cast<uint16_t>(p[26] | p[27] << 8)) return false;
  // The masks keep the neighbouring bits. With code 17 (0x11), a byte 0x2C becomes 0x20 | 0x11 =
  // 0x31.
  p[7] = static_cast<uint8_t>((p[7] & 0xE0) | code);
  p[19] = static_cast<uint8_t>((p[19] & 0xC0) | a->occupancy);
  p[25] = static_cast<uint8_t>((p[25] & 0xE0) | a->summary);
  // Must follow the three edits, since bytes 7, 19 and 25 all enter the check.
  const uint16_t check = major_sync_check(p);
  p[26] = static_cast<uint8_t>(check & 0xFF);
  p[27] = static_cast<uint8_t>(check >> 8);
  return true;
}

void encode_mlp(ChannelFiles& input, int code, const std::string& output, EncodeProgress& progress) {
  const Assignment* a = find(code);
  if (!a) fail("channel assignment " + std::to_string(code) + " is not supported");
  for (int s = 0; s < kSpeakers; ++s) {
    bool wanted = false;
    for (int t : a->speakers) wanted |= t == s;
    // The match must be exact: code 1 fails if R is missing and also if an LFE file is given.
    if (wanted != input.present(s))
      fail("the channel files do not match channel assignment " + std::to_string(code));
  }
  const int rate = input.sample_rate();
  if (rate != 44100 && rate != 48000 && rate != 88200 && rate != 96000 && rate != 176400 &&
      rate != 192000)
    fail("MLP cannot carry " + std::to_string(rate) + " Hz");
  if (input.bits() > 24) fail("MLP carries at most 24 bits");

  PartialFile out(output);
  bool synced = false;
  FrameEncoder encoder(
      {"mlp", input.bits() > 16 ? AV_SAMPLE_FMT_S32 : AV_SAMPLE_FMT_S16, a->encoder_layout,
       a->speakers, rate},
      [&](const AVPacket* pkt) {
        std::vector<uint8_t> unit(pkt->data, pkt->data + pkt->size);
        // The sync is looked for after the unit's first 4 bytes, so at least 32 bytes are needed.
        // Units without one are written unchanged.
        if (unit.size() >= 4 + kMajorSyncBytes && unit[4] == 0xF8 && unit[5] == 0x72 &&
            unit[6] == 0x6F && unit[7] == 0xBB) {
          if (!set_major_sync_assignment(unit.data() + 4, code))
            fail("the MLP encoder wrote a major sync this program does not know");
          synced = true;
        }
        out.write(unit.data(), unit.size());
      });
  if (!encode_all(input, encoder, progress)) return;
  if (!synced) fail("the channel files hold no samples");
  if (progress.cancel) return;
  out.commit();
}

}  // namespace lumt::surcode
