#pragma once
// Driving SurCode CD Pro DTS and SurCode MLP: the source is split into one
// WAV per speaker in 音轨/, the file names and options go into the
// application's registry options, the application is started, its "Encode"
// button pressed, and its time displays watched until the encoding is done.
// Each call is true only when a time display reached the total and the
// output is there, not empty, with no unfinished "name.part" beside it. An
// encoding that ended otherwise (stop, deadline, window gone) leaves no
// ".part" of the encoder behind; the output name is then the caller's to
// clear, as a source may share a folder with it.
#include <string>

#include "convert/i_surcode_encoder.h"
#include "core/i_tool_runner.h"
#include "core/i_work_panel.h"
#include "core/installed_apps.h"
#include "core/work_paths.h"
#include "platform/platform.h"

namespace lum {

struct SurCodeContext {
  const WorkPaths& paths;  // the output and tools folders
  const InstalledApps& apps;  // where the SurCode applications lie
  IWorkPanel& panel;   // progress texts and the event pump
  IToolRunner& runner;  // its console tools, and the stop request
  Platform& platform;  // registry store and other programs' windows
};

// Writes output_root + "DTS(CD)/" + title + ".wav".
bool encode_with_surcode_dts(SurCodeContext& ctx, const std::string& source,
                             const std::string& title);
// Writes output_root + "MLP(DVD-Audio)/" + title + ".mlp" (the disc maker
// names its track by the title); a source below 48 kHz is resampled to
// 48 kHz first.
bool encode_with_surcode_mlp(SurCodeContext& ctx, const std::string& source,
                             const std::string& title, long long sample_rate_hz);
// The conversion run's encoder over the two calls above.
class SurCodeEncoder : public ISurCodeEncoder {
 public:
  explicit SurCodeEncoder(SurCodeContext ctx) : ctx_(ctx) {}
  bool encode_dts(const std::string& source, const std::string& title) override {
    return encode_with_surcode_dts(ctx_, source, title);
  }
  bool encode_mlp(const std::string& source, const std::string& title,
                  long long sample_rate_hz) override {
    return encode_with_surcode_mlp(ctx_, source, title, sample_rate_hz);
  }

 private:
  SurCodeContext ctx_;
};

}  // namespace lum
