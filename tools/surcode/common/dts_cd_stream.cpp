/*
 * Turns the speaker files into a DTS stream disguised as CD audio. The present speakers choose a
 * channel layout, encode_all drives the encoder, and each packet is repacked into 14-bit words and
 * appended to a partial output file. The WAV header is written twice, first to reserve its space
 * and again once the data size is known. The output is committed only after that second header.
 */
#include "surcode/common/dts_cd_stream.h"

#include <cstring>

#include "common/tool_failure.h"
#include "surcode/common/frame_encoder.h"
#include "surcode/common/partial_file.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

namespace lumt::surcode {

namespace {

struct DtsLayout {
  uint64_t mask;
  std::vector<int> speakers;  // per channel in FFmpeg's native order
};

// The encoder's layouts, smallest first; absent speakers of the chosen one
// stay silent.
const DtsLayout kLayouts[] = {
    {AV_CH_LAYOUT_MONO, {kC}},
    {AV_CH_LAYOUT_STEREO, {kL, kR}},
    {AV_CH_LAYOUT_2_2, {kL, kR, kSL, kSR}},
    {AV_CH_LAYOUT_5POINT0, {kL, kR, kC, kSL, kSR}},
    {AV_CH_LAYOUT_5POINT1, {kL, kR, kC, kLFE, kSL, kSR}},
};

// Takes the first layout that has a place for each present speaker. C alone gives mono and L alone
// gives stereo with a silent right; L, R and LFE need the last entry, the only one with LFE.
const DtsLayout& layout_for(const ChannelFiles& input) {
  for (const auto& l : kLayouts) {
    bool holds = true;
    for (int s = 0; s < kSpeakers; ++s) {
      bool in = false;
      for (int t : l.speakers) in |= t == s;
      if (input.present(s) && !in) holds = false;
    }
    if (holds) return l;
  }
  return kLayouts[4];
}

void put_le(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

std::vector<uint8_t> wav_header(uint64_t data_bytes) {
  std::vector<uint8_t> h;
  const uint32_t data = static_cast<uint32_t>(data_bytes);
  for (char c : std::string("RIFF")) h.push_back(static_cast<uint8_t>(c));
  // The RIFF size leaves out its own first 8 bytes: 44 header bytes minus 8 is 36.
  put_le(h, 36 + data, 4);
  for (char c : std::string("WAVEfmt ")) h.push_back(static_cast<uint8_t>(c));
  put_le(h, 16, 4);
  put_le(h, 1, 2);             // PCM
  put_le(h, 2, 2);             // stereo
  put_le(h, kCdRate, 4);
  put_le(h, kCdRate * 4, 4);   // bytes per second
  put_le(h, 4, 2);             // block
  put_le(h, 16, 2);            // bits
  for (char c : std::string("data")) h.push_back(static_cast<uint8_t>(c));
  put_le(h, data, 4);
  return h;
}

}  // namespace

// Bits move through acc from the top down. Bytes 7F FE give the word 0x1FFF, stored as FF 1F, and
// leave the bits 10; those are padded to 0x2000, sign-extended to 0xE000 and stored as 00 E0. A
// 1792-byte frame is 14336 bits, exactly 1024 words, so it leaves no remainder.
std::vector<uint8_t> pack_14bit_words(const uint8_t* data, size_t bytes) {
  std::vector<uint8_t> out;
  out.reserve((bytes * 8 + 13) / 14 * 2);
  uint32_t acc = 0;
  int have = 0;
  auto put = [&](uint32_t word14) {
    uint16_t w = static_cast<uint16_t>(word14 & 0x3FFF);
    if (w & 0x2000) w |= 0xC000;
    out.push_back(static_cast<uint8_t>(w & 0xFF));
    out.push_back(static_cast<uint8_t>(w >> 8));
  };
  for (size_t i = 0; i < bytes; ++i) {
    acc = (acc << 8) | data[i];
    have += 8;
    // At most 13 bits wait here before a byte is added, so one byte completes at most one word.
    if (have >= 14) {
      have -= 14;
      put(acc >> have);
      acc &= (1u << have) - 1;
    }
  }
  if (have > 0) put(acc << (14 - have));
  return out;
}

void encode_dts_cd(ChannelFiles& input, const std::string& output, EncodeProgress& progress) {
  if (input.sample_rate() != kCdRate)
    fail("the channel files are at " + std::to_string(input.sample_rate()) +
         " Hz; DTS for CD needs 44100 Hz");
  const DtsLayout& layout = layout_for(input);
  PartialFile out(output);
  out.write(wav_header(0).data(), 44);
  uint64_t data_bytes = 0;
  FrameEncoder encoder({"dca", AV_SAMPLE_FMT_S32, layout.mask, layout.speakers, kCdRate, kDtsCdBitRate},
                       [&](const AVPacket* pkt) {
                         // Another frame size would no longer pack into the 2048 bytes that 512
                         // stereo samples occupy, and playback would lose its timing.
                         if (pkt->size != kDtsCdFrameBytes)
                           fail("the DTS encoder made a frame of " + std::to_string(pkt->size) +
                                " bytes instead of 1792");
                         auto words = pack_14bit_words(pkt->data, static_cast<size_t>(pkt->size));
                         out.write(words.data(), words.size());
                         data_bytes += words.size();
                       });
  if (!encode_all(input, encoder, progress)) return;
  if (data_bytes == 0) fail("the channel files hold no samples");
  // Both WAV size fields are 32 bits wide, and the larger one is data plus 36.
  if (data_bytes + 36 > 0xFFFFFFFFull) fail("the output would pass 4 GiB");
  if (std::fseek(out.file(), 0, SEEK_SET) != 0) fail("cannot write the output " + output);
  out.write(wav_header(data_bytes).data(), 44);
  // A cancel can arrive after encode_all made its last check, so it is tested again before the
  // commit.
  if (progress.cancel) return;
  out.commit();
}

}  // namespace lumt::surcode
