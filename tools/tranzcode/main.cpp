// Tranzcode stand-in: reports, decodes and splits DTS streams stored in WAV
// files (the DTS music-CD form); plain WAV files pass through as PCM.
//   tranzcode in.wav /im            -> "FileType: ..." and "Channels: N [x.y]"
//   tranzcode in.wav out.wav /mch   -> one multichannel WAV
//   tranzcode in.wav out.wav        -> out-FL.wav, out-FR.wav, ... one per channel
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/channel_text.h"
#include "common/dts_wav_source.h"
#include "common/encoded_file_sink.h"
#include "common/media_source.h"
#include "common/output_guard.h"
#include "common/pipeline.h"
#include "common/same_file.h"
#include "common/split_wav_sink.h"
#include "common/tool_failure.h"
#include "common/tool_main.h"
#include "common/wav_header.h"

namespace {

using namespace lumt;

// The DTS search comes first, and only a WAV in which it finds no packing is opened as ordinary
// media. convert() can then treat both kinds as one AudioSource.
std::unique_ptr<AudioSource> open_source(const std::string& path, const WavHeader& header) {
  if (find_dts_in_wav(path, header) != DtsPacking::None) return std::make_unique<DtsWavSource>(path, header);
  return std::make_unique<MediaSource>(path);
}

// A stated source depth decides first: 8 and 16 give 16, while 20 and 32 give 24.
int wav_bits(const SourceFormat& src) {
  if (src.bits > 0) return src.bits <= 16 ? 16 : 24;
  // Without a stated depth the sample format decides. Taking the packed form lets planar S16P
  // match S16; float formats end up at 24.
  AVSampleFormat f = av_get_packed_sample_fmt(src.format.sample_format);
  return f == AV_SAMPLE_FMT_S16 || f == AV_SAMPLE_FMT_U8 ? 16 : 24;
}

// The report lines end in CR LF, as the caller splits them that way.
void print_info(const std::string& path, const WavHeader& header) {
  if (header.truncated()) fail("input is truncated");
  const DtsPacking packing = find_dts_in_wav(path, header);
  if (packing == DtsPacking::None) {
    // The speaker text rests on the channel count alone, through FFmpeg's default layout for it: 2
    // channels report as stereo.
    AVChannelLayout l{};
    av_channel_layout_default(&l, header.channels);
    std::printf("FileType: WAV\r\nChannels: %d [%s]\r\nSampleRate: %u\r\nBits: %d\r\n", header.channels,
                channel_text(l).c_str(), header.sample_rate, header.bits);
    return;
  }
  DtsWavSource source(path, header);
  FrameHolder frame = new_frame();
  // One decoded frame is enough for the report. Layout and rate come from it, not from the header
  // of the WAV that carries the DTS.
  if (!source.read(frame.get())) fail("no DTS audio in input");
  AVChannelLayout l = ordered_layout(frame->ch_layout);
  const char* packing_text = packing == DtsPacking::Be14 || packing == DtsPacking::Le14 ? "14-bit" : "16-bit";
  std::printf("FileType: DTS\r\nChannels: %d [%s]\r\nSampleRate: %d\r\nPacking: %s\r\n", l.nb_channels,
              channel_text(l).c_str(), frame->sample_rate, packing_text);
  av_channel_layout_uninit(&l);
}

void convert(const std::string& in, const std::string& out, const WavHeader& header, bool multichannel) {
  // Both checks run before the source is opened or an output staged, since writing over the input
  // would destroy what is still being read.
  require_writable_folder(out);
  refuse_same_file(in, out);
  std::unique_ptr<AudioSource> source = open_source(in, header);
  // Declared outside the callback because the sinks made there use it and commit() follows the
  // whole run. A failure thrown by the pipeline skips that commit.
  OutputGuard guard;
  run_pipeline(*source, MixOptions{}, [&](const SourceFormat& src) -> std::unique_ptr<AudioSink> {
    const int bits = wav_bits(src);
    if (!multichannel) {
      std::string stem = out;
      // "out.wav" becomes "out", which yields names like out-FL.wav. The length test keeps a bare
      // ".wav" from shrinking to an empty stem.
      if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".wav") == 0) stem.resize(stem.size() - 4);
      return std::make_unique<SplitWavSink>(stem, "-", SpeakerNaming::Tranzcode, src.format.layout,
                                            src.format.sample_rate, bits, src.seconds, guard);
    }
    EncodingSpec spec;
    spec.muxer = "wav";
    spec.encoder = bits > 16 ? "pcm_s24le" : "pcm_s16le";
    // The spec holds its own copy of the layout, which may own heap memory, so it is released
    // below once the sink is built.
    av_channel_layout_copy(&spec.layout, &src.format.layout);
    spec.sample_rate = src.format.sample_rate;
    spec.bits = bits;
    // Ten seconds at 48000 Hz with 6 channels and 24 bits give 10 * 48000 * 6 * 3 = 8640000 bytes.
    spec.expected_bytes = src.seconds * src.format.sample_rate * src.format.layout.nb_channels * (bits / 8);
    auto sink = std::make_unique<EncodedFileSink>(guard.stage(out), spec);
    av_channel_layout_uninit(&spec.layout);
    return sink;
  });
  guard.commit();
}

}  // namespace

int main(int argc, char** argv) {
  return run_tool("tranzcode", [&] {
    std::vector<std::string> files;
    bool info = false, multichannel = false;
    for (int i = 1; i < argc; ++i) {
      const std::string arg = argv[i];
      if (arg == "/im" || arg == "/IM") info = true;
      else if (arg == "/mch" || arg == "/MCH") multichannel = true;
      else files.push_back(arg);
    }
    // A report takes exactly one file and a conversion exactly two.
    if (files.empty() || files.size() > 2 || (info && files.size() != 1) || (!info && files.size() != 2))
      fail("usage: tranzcode input /im | tranzcode input output.wav [/mch]");
    const std::string& in = files[0];
    {
      // Opened only to tell a missing input from one that is no WAV, so each gets its own message.
      FILE* f = std::fopen(in.c_str(), "rb");
      if (!f) fail("input not found: " + in);
      std::fclose(f);
    }
    auto header = read_wav_header(in);
    if (!header) fail("input is not a WAV file: " + in);
    if (info) print_info(in, *header);
    else convert(in, files[1], *header, multichannel);
  });
}
