// Monkey's Audio stand-in.
//   mac in.wav out.ape -c1000..-c5000   compress (our own 3.99-format encoder)
//   mac in.ape out.wav -d               decompress (FFmpeg's decoder)
#include <string>
#include <vector>

#include "common/media_source.h"
#include "common/output_guard.h"
#include "common/progress_report.h"
#include "common/same_file.h"
#include "common/simple_encode.h"
#include "common/tool_failure.h"
#include "common/tool_main.h"
#include "mac/ape_file_writer.h"

namespace {

using namespace lumt;

// Input checks come before the output is staged, so a refused file creates no output.
void compress(const std::string& in, const std::string& out, int level) {
  require_writable_folder(out);
  refuse_same_file(in, out);
  MediaSource source(in);
  const AVCodecParameters* par = source.stream()->codecpar;
  if (par->codec_id != AV_CODEC_ID_PCM_S16LE && par->codec_id != AV_CODEC_ID_PCM_S24LE)
    fail("input must be a 16 or 24 bit PCM WAV file");
  const int bits = par->codec_id == AV_CODEC_ID_PCM_S16LE ? 16 : 24;
  const int channels = par->ch_layout.nb_channels;
  const AVStream* st = source.stream();
  if (st->duration == AV_NOPTS_VALUE || st->duration <= 0) fail("input length unknown");
  // Converts the duration to samples per channel, the count the writer needs up front for its seek
  // table.
  const uint64_t total = uint64_t(av_rescale_q(st->duration, st->time_base, AVRational{1, par->sample_rate}));

  // Writes go to the staged path. The commit comes only after writer.finish has compared the
  // sample count and closed the file, so an incomplete file is not committed.
  OutputGuard guard;
  ape::FileWriter writer(guard.stage(out), channels, bits, par->sample_rate, level, total);
  FrameHolder frame = new_frame();
  std::vector<int32_t> samples;
  ProgressReport progress(static_cast<double>(total));
  double samples_read = 0;
  while (source.read(frame.get())) {
    // nb_samples is per channel, while the writer counts interleaved values.
    const size_t n = size_t(frame->nb_samples) * size_t(channels);
    samples.resize(n);
    if (frame->format == AV_SAMPLE_FMT_S16) {
      const int16_t* p = reinterpret_cast<const int16_t*>(frame->data[0]);
      for (size_t i = 0; i < n; ++i) samples[i] = p[i];
    } else if (frame->format == AV_SAMPLE_FMT_S32) {
      const int32_t* p = reinterpret_cast<const int32_t*>(frame->data[0]);
      // 0x12345600 becomes 0x123456, and the signed shift keeps negative samples negative.
      for (size_t i = 0; i < n; ++i) samples[i] = p[i] >> 8;  // 24-bit samples arrive shifted left
    } else {
      fail("unexpected sample format");
    }
    writer.write(samples.data(), n);
    samples_read += frame->nb_samples;
    progress.advance(samples_read);
    av_frame_unref(frame.get());
  }
  writer.finish();
  guard.commit();
  progress.finish();
}

}  // namespace

int main(int argc, char** argv) {
  return run_tool("mac", [&] {
    std::vector<std::string> files;
    // Zero stands for no -c option, which the usage check relies on.
    int level = 0;
    bool decompress = false;
    for (int i = 1; i < argc; ++i) {
      const std::string arg = argv[i];
      if (arg == "-d") decompress = true;
      else if (arg == "-c1000" || arg == "-c2000" || arg == "-c3000" || arg == "-c4000" || arg == "-c5000")
        level = std::stoi(arg.substr(2));
      else if (arg.size() > 1 && arg[0] == '-') fail("unsupported option: " + arg);
      else files.push_back(arg);
    }
    // Exactly one mode must be chosen: -d together with -c3000 makes both sides true, and neither
    // option makes both false, so each case fails.
    if (files.size() != 2 || (decompress == (level != 0)))
      fail("usage: mac input.wav output.ape -c3000 | mac input.ape output.wav -d");
    if (decompress) {
      EncodingSpec spec;
      spec.muxer = "wav";
      // Opened only to check the codec and depth; encode_file is given the path, not this source.
      MediaSource probe(files[0], false);
      if (probe.stream()->codecpar->codec_id != AV_CODEC_ID_APE) fail("input is not a Monkey's Audio file");
      const int bits = probe.source_bits();
      // Depths above 16 bits are written as 24 and the rest as 16; encoder and spec.bits must
      // agree.
      spec.encoder = bits > 16 ? "pcm_s24le" : "pcm_s16le";
      spec.bits = bits > 16 ? 24 : 16;
      encode_file(files[0], files[1], spec);
    } else {
      compress(files[0], files[1], level);
    }
  });
}
