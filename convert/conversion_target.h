#pragma once
// The eleven conversion targets of the output-format box as one table: where
// the output goes, how it is named, what the user reads while it is made,
// when a source already has the wanted form, and how it is encoded.
#include <array>
#include <optional>
#include <string>

#include "core/app_kind.h"
#include "core/target_id.h"
#include "probe/stream_info.h"

namespace lum {

// How a target is encoded when the source is not already in form.
enum class EncoderKind {
  SurCodeDts,      // SurCode CD Pro DTS (driven through its window)
  SurCodeMlp,      // SurCode MLP, given the source's sample rate
  Eac3to,          // eac3to with fixed options
  Eac3toByRate,    // eac3to, resampled to 48000 or 96000 by the source's rate
  StereoThenMac,   // stereo 16-bit intermediate when needed, then Monkey's Audio
  StereoThenLame,  // the same, then LAME
};

// What the already-in-form test looks at, after the probes.
struct TrackForm {
  const StreamInfo& info;
  bool dtswav;                       // Tranzcode found a multichannel DTS stream
  const std::string& format_column;  // the row's format column after the probes
};

// The SurCode application a target needs, as a missing one is named.
struct EncoderApp {
  AppKind app;
  const char* format_word;   // "不能转为<format_word>格式"
  const char* encoder_name;  // "请安装<encoder_name>编码器"
};

struct ConversionTarget {
  TargetId id;
  const char* item;            // the text in the output-format box
  const char* subfolder;       // below the output folder, ends with "/"
  const char* extension;       // of the output file, no dot
  const char* progress_utf8;   // appended to the track title while it converts
  EncoderKind encoder;
  const char* options;         // eac3to options, or the encoder's for the Stereo kinds
  bool (*already_in_form)(const TrackForm&);
  const EncoderApp* needs;     // the SurCode application it is checked for, or null

  int index() const { return static_cast<int>(id); }
  // output_root + subfolder (GBK), ending with "/".
  std::string folder(const std::string& output_root) const;
  // A track named `name` in `folder`: folder + name + "." + extension.
  std::string file_in(const std::string& folder, const std::string& name) const;
  // Where a track named `name` is written: file_in(folder(output_root), name).
  std::string output_file(const std::string& output_root, const std::string& name) const;
  std::string progress_text() const;  // GBK
};

inline constexpr int kTargetCount = 11;

// eac3to's options for a stereo 16-bit 44.1 kHz WAV: the WAV(CD) target and
// the intermediate that Monkey's Audio and LAME encode from.
inline constexpr const char* kStereo16Options = " -downStereo -resampleTo44100 -down16";

const std::array<ConversionTarget, kTargetCount>& conversion_targets();
// `index` 1..11.
const ConversionTarget& conversion_target(int index);
inline const ConversionTarget& conversion_target(TargetId id) {
  return conversion_target(static_cast<int>(id));
}
inline bool is_target_index(int index) { return index >= 1 && index <= kTargetCount; }

}  // namespace lum
