/*
 * Joins decoder, pipeline and one encoded file. The output checks run before the input is opened,
 * and the guard commits only after the pipeline has returned.
 */
#include "common/simple_encode.h"

#include "common/media_source.h"
#include "common/output_guard.h"
#include "common/pipeline.h"
#include "common/same_file.h"

namespace lumt {

void encode_file(const std::string& input, const std::string& output, EncodingSpec spec) {
  require_writable_folder(output);
  refuse_same_file(input, output);
  MediaSource source(input);
  OutputGuard guard;
  run_pipeline(source, MixOptions{}, [&](const SourceFormat& src) -> std::unique_ptr<AudioSink> {
    if (spec.layout.nb_channels == 0) av_channel_layout_copy(&spec.layout, &src.format.layout);
    if (spec.sample_rate == 0) spec.sample_rate = src.format.sample_rate;
    // A source of 20 bits gives 24; an unknown depth (0) gives 16.
    if (spec.bits == 0) spec.bits = src.bits > 16 ? 24 : 16;
    // Needs the defaults above: 2 s of 48000 Hz stereo at 16 bits gives 384000.
    spec.expected_bytes = src.seconds * spec.sample_rate * spec.layout.nb_channels * (spec.bits / 8);
    return std::make_unique<EncodedFileSink>(guard.stage(output), spec);
  });
  guard.commit();
}

}  // namespace lumt
