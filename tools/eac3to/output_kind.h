#pragma once
#include <memory>
#include <string>

#include "common/audio_sink.h"
#include "common/output_guard.h"
#include "common/pipeline.h"
#include "eac3to/conversion_request.h"

namespace lumt {

// Builds the sink for the output the request names, by its extension:
// .dts .ac3 .wav .flac .m4a .pcm .wavs.
std::unique_ptr<AudioSink> make_output_sink(const ConversionRequest& req, const SourceFormat& src, OutputGuard& guard);

// Fails early when the output extension is none of ours.
void check_output_extension(const std::string& output);

}  // namespace lumt
