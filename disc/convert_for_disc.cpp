#include "disc/convert_for_disc.h"

#include <optional>

#include "convert/conversion_target.h"
#include "convert/tool_commands.h"
#include "core/encoding.h"
#include "core/file_ops.h"
#include "project/dvd_video_lpcm.h"

namespace lum {

namespace {

// The name a disc conversion writes under: "00" for number 0, "01" for 1,
// ...; the copy onto the disc gets the track's own name.
std::string conversion_name(int number) { return "0" + std::to_string(number); }

}  // namespace

std::string convert_track_for_disc(IToolRunner& runner, ISurCodeEncoder& surcode,
                                   const WorkPaths& paths, const DiscConversion& conversion) {
  const std::string& source = conversion.source;
  const TargetId target = conversion.target;
  const int channels = conversion.channels;
  const std::string name = conversion_name(conversion.number);
  const bool is_mlp = target == TargetId::Mlp;
  const std::optional<DiscTrackFormat> console = disc_track_format(target);
  if (!is_mlp && !console) return {};
  const ConversionTarget& t = conversion_target(target);

  const std::string& root = paths.output_root;
  const std::string tools = paths.tools_folder();
  const std::string temp_wav = root + temp_wav_name(conversion.number);
  const std::string out = t.output_file(root, name);
  const std::string downmix_wav = t.folder(root) + name + ".wav";
  const bool downmix = conversion.sound == SoundType::Stereo && channels >= 3;
  if (source == temp_wav || source == out || (is_mlp && downmix && source == downmix_wav))
    return {};

  std::string input = source;
  if (conversion.is_dtswav) {
    fs::remove_file(temp_wav);
    runner.run(dtswav_restore_command(tools, source, temp_wav), false);
    input = temp_wav;
  }

  if (!is_mlp) {
    // DVD-Video takes 5.1 LPCM at 48 kHz in 16 bits, not 24 (6912 kbit/s is
    // past its 6144). `channels` counts 5.1 as 5: the LFE may come on top.
    DiscTrackFormat line = *console;
    if (line == DiscTrackFormat::Wav && !downmix &&
        dvd_video_lpcm::bits_to_write(48000, channels + 1) == 16)
      line = DiscTrackFormat::Wav16;
    fs::remove_file(out);
    runner.run(disc_track_command(tools, line, input, root, name, downmix), false);
  } else {
    if (downmix) {
      fs::remove_file(downmix_wav);
      runner.run(disc_track_command(tools, DiscTrackFormat::MlpDownmix, input, root, name, true),
                 false);
      input = downmix_wav;
    }
    fs::remove_file(out);
    // An encoding that did not reach its end may have left part of a track.
    if (!surcode.encode_mlp(input, name, conversion.sample_rate_hz)) fs::remove_file(out);
  }

  fs::remove_file(temp_wav);
  if (fs::size_of(out) > 0) return out;
  // A tool stopped just after it opened its output leaves an empty file.
  fs::remove_file(out);
  return {};
}

}  // namespace lum
