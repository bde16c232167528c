/*
 * Chooses the sink for a conversion from the output's extension. check_output_extension() can turn
 * a type down without a source; make_output_sink() needs the source format to work out layout,
 * rate and depth, then builds a split sink for wavs or fills an EncodingSpec for a single file. A
 * new type has to be added to both functions.
 */
#include "eac3to/output_kind.h"

#include <algorithm>

#include "common/dts_framing.h"
#include "common/encoded_file_sink.h"
#include "common/file_names.h"
#include "common/split_wav_sink.h"
#include "common/tool_failure.h"

namespace lumt {
namespace {

// The result is either 16 or 24: a 20-bit source gives 24, an 8-bit one 16. When the depth is
// unknown the sample format decides, taken in its packed form so that planar S16P also counts as
// S16.
int output_bits(const ConversionRequest& req, const SourceFormat& src) {
  if (req.to_16_bits) return 16;
  int bits = src.bits;
  if (bits <= 0) {
    AVSampleFormat f = av_get_packed_sample_fmt(src.format.sample_format);
    bits = (f == AV_SAMPLE_FMT_U8 || f == AV_SAMPLE_FMT_S16) ? 16 : 24;
  }
  return bits <= 16 ? 16 : 24;
}

}  // namespace

void check_output_extension(const std::string& output) {
  const std::string ext = lower_extension(output);
  for (const char* ok : {"dts", "ac3", "wav", "flac", "m4a", "pcm", "wavs"})
    if (ext == ok) return;
  fail("unsupported output type: ." + ext);
}

std::unique_ptr<AudioSink> make_output_sink(const ConversionRequest& req, const SourceFormat& src, OutputGuard& guard) {
  const std::string ext = lower_extension(req.output);
  AVChannelLayout layout = mixed_layout(src.format.layout, req.mix);
  const int rate = req.resample_to ? req.resample_to : src.format.sample_rate;
  const int bits = output_bits(req, src);
  std::unique_ptr<AudioSink> sink;

  if (ext == "wavs") {
    // Drops the 5 characters of ".wavs": "film.wavs" gives the stem "film", and the left channel
    // goes to "film.L.wav".
    const std::string stem = req.output.substr(0, req.output.size() - 5);
    sink = std::make_unique<SplitWavSink>(stem, ".", SpeakerNaming::Eac3to, layout, rate, bits, src.seconds, guard);
  } else {
    EncodingSpec spec;
    av_channel_layout_copy(&spec.layout, &layout);
    spec.sample_rate = rate;
    spec.bits = bits;
    if (ext == "dts") {
      spec.muxer = "dts";
      spec.encoder = "dca";
      spec.bit_rate = kDvdDtsBitRate;
      // Overrides the rate chosen above, so 96000 is encoded at 48000; a lower rate such as 44100
      // is kept, and its frames are not padded.
      if (rate >= 48000) {  // DTS stops at 48 kHz; there we write true DVD frames
        spec.sample_rate = 48000;
        spec.bit_rate = kDvdDtsEncoderBitRate;
        spec.packet_filter = [](AVPacket* pkt) { pad_dts_frame(pkt, kDvdDtsFrameBytes); };
      }
    } else if (ext == "ac3") {
      spec.muxer = "ac3";
      spec.encoder = "ac3";
      spec.bit_rate = 448000;
    } else if (ext == "wav") {
      spec.muxer = "wav";
      spec.encoder = bits > 16 ? "pcm_s24le" : "pcm_s16le";
      spec.expected_bytes = src.seconds * rate * layout.nb_channels * (bits / 8);
    } else if (ext == "flac") {
      spec.muxer = "flac";
      spec.encoder = "flac";
    } else if (ext == "m4a") {
      spec.muxer = "ipod";
      spec.encoder = "aac";
      // 96000 per channel, with mono counted as two channels and 640000 as the ceiling: mono gets
      // 192000, six channels 576000, eight 640000 instead of 768000.
      spec.bit_rate = std::min(96000 * std::max(layout.nb_channels, 2), 640000);
    } else if (ext == "pcm") {
      // Raw PCM is written big-endian, as LPCM on discs is.
      spec.muxer = bits > 16 ? "s24be" : "s16be";
      spec.encoder = bits > 16 ? "pcm_s24be" : "pcm_s16be";
    } else {
      fail("unsupported output type: ." + ext);
    }
    sink = std::make_unique<EncodedFileSink>(guard.stage(req.output), spec);
    av_channel_layout_uninit(&spec.layout);
  }
  av_channel_layout_uninit(&layout);
  return sink;
}

}  // namespace lumt
