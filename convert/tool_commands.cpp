/*
 * Turns sources, targets and options into ToolCommand values; nothing here starts a program. Most
 * lines run eac3to and share one helper, while the encoder steps may chain two commands through an
 * intermediate WAV. The disc table is read in both directions: from a target to its format, and
 * from a format to the target and options of its line. Option strings written here start with a
 * space, so they can be joined directly.
 */
#include "convert/tool_commands.h"

#include "convert/conversion_target.h"

#include "core/encoding.h"
#include "core/paths.h"

namespace lum {

namespace {

ToolCommand eac3to(const std::string& tools, std::vector<std::string> files, std::string options) {
  return ToolCommand{tools + "eac3to.exe", std::move(files), std::move(options)};
}

constexpr const char* kDownmix = " -downDpl -mixlfe -phaseShift";

}  // namespace

std::string temp_wav_name(int slot) {
  // Zero and negative slots get the plain name; numbering starts at 2, for slot 1.
  if (slot <= 0) return kTempWavName;
  return "Music_temp" + std::to_string(slot + 1) + ".wav";
}

EncoderSteps encoder_steps(const std::string& tools, const ConversionTarget& target,
                           const std::string& source, const std::string& target_folder,
                           const std::string& title, double channel_count,
                           long long sample_rate_hz) {
  EncoderSteps steps;
  const std::string output = target.file_in(target_folder, title);
  switch (target.encoder) {
    case EncoderKind::SurCodeDts:
    case EncoderKind::SurCodeMlp:
      break;
    case EncoderKind::Eac3to:
      steps.commands.push_back(eac3to(tools, {source, output}, target.options));
      break;
    case EncoderKind::Eac3toByRate:
      // Rates up to 48000 go to 48000 and higher ones to 96000: 44100 becomes 48000, while 88200
      // and 192000 both become 96000.
      steps.commands.push_back(eac3to(
          tools, {source, output}, sample_rate_hz <= 48000 ? " -resampleTo48000" : " -resampleTo96000"));
      break;
    case EncoderKind::StereoThenMac:
    case EncoderKind::StereoThenLame: {
      // Both encoders want a stereo WAV.
      std::string wav = source;
      // A stereo "wav" goes straight to the encoder. A stereo "flac" fails the first test and a
      // six-channel "wav" the second, so eac3to makes a stereo WAV for them first.
      if (extension_of(source) != "wav" || is_more_than_two_channels(channel_count)) {
        steps.intermediate = target_folder + title + ".wav";
        // Must be pushed before the encoder's command, which reads the file this one writes.
        steps.commands.push_back(eac3to(tools, {source, steps.intermediate}, kStereo16Options));
        wav = steps.intermediate;
      }
      const char* program = target.encoder == EncoderKind::StereoThenMac ? "mac.exe" : "lame.exe";
      steps.commands.push_back(ToolCommand{tools + program, {wav, output}, target.options});
      break;
    }
  }
  return steps;
}

ToolCommand ape_decode_command(const std::string& tools, const std::string& source,
                               const std::string& temp_wav) {
  return ToolCommand{tools + "mac.exe", {source, temp_wav}, " -d"};
}

ToolCommand dtswav_restore_command(const std::string& tools, const std::string& source,
                                   const std::string& temp_wav) {
  return ToolCommand{tools + "tranzcode.exe", {source, temp_wav}, " /mch"};
}

ToolCommand surcode_dts_extraction_command(const std::string& tools, const std::string& source,
                                           const std::string& tracks, const std::string& title) {
  // The ".wavs" extension makes eac3to write one WAV per channel, so no file of exactly this name
  // is to be expected.
  return eac3to(tools, {source, tracks + title + ".wavs"}, " -down6 -resampleTo44100");
}

ToolCommand surcode_mlp_extraction_command(const std::string& tools, const std::string& source,
                                           const std::string& tracks, const std::string& title,
                                           long long sample_rate_hz) {
  std::string options = " -down6";
  // Only lower rates are raised: 44100 becomes 48000, while 48000 and 96000 stay as they are.
  if (sample_rate_hz < 48000) options += " -resampleTo48000";
  return eac3to(tools, {source, tracks + title + ".wavs"}, options);
}

ToolCommand track_extraction_command(const std::string& tools, const std::string& source,
                                     const std::string& tracks, const std::string& title) {
  return eac3to(tools, {source, tracks + title + ".wavs"}, "");
}

ToolCommand dtswav_track_extraction_command(const std::string& tools, const std::string& source,
                                            const std::string& tracks, const std::string& title) {
  return ToolCommand{tools + "tranzcode.exe", {source, tracks + title + ".wav"}, ""};
}

namespace {

// The disc maker's console lines: the target whose folder and extension a
// line writes to, and its options (null: the target's own).
struct DiscLine {
  DiscTrackFormat format;
  TargetId target;
  const char* options;
};
// WAV for a disc is always 48 kHz, in 16 bits where asked.
constexpr DiscLine kDiscLines[] = {
    {DiscTrackFormat::Dts, TargetId::DtsDvd, nullptr},
    {DiscTrackFormat::Ac3, TargetId::Ac3, nullptr},
    {DiscTrackFormat::Wav, TargetId::WavDvd, " -resampleTo48000"},
    {DiscTrackFormat::Wav16, TargetId::WavDvd, " -resampleTo48000 -down16"},
};

}  // namespace

std::optional<DiscTrackFormat> disc_track_format(TargetId target) {
  // The first match wins. WavDvd has two lines in the table, so Wav must stay ahead of Wav16 for
  // that target to give Wav.
  for (const DiscLine& line : kDiscLines)
    if (line.target == target) return line.format;
  return std::nullopt;
}

ToolCommand disc_track_command(const std::string& tools, DiscTrackFormat format,
                               const std::string& source, const std::string& output_root,
                               const std::string& name, bool downmix) {
  // This format has no line in the table and would otherwise end as an empty command.
  if (format == DiscTrackFormat::MlpDownmix) {
    // Only the folder comes from the Mlp target; the extension is fixed to ".wav" because the
    // output is still to be encoded.
    const std::string wav = conversion_target(TargetId::Mlp).folder(output_root) + name + ".wav";
    return eac3to(tools, {source, wav}, kDownmix);
  }
  for (const DiscLine& line : kDiscLines) {
    if (line.format != format) continue;
    const ConversionTarget& target = conversion_target(line.target);
    std::string options = line.options ? line.options : target.options;
    // Appended after the line's own options: Wav16 then gives " -resampleTo48000 -down16 -downDpl
    // -mixlfe -phaseShift".
    if (downmix) options += kDownmix;
    return eac3to(tools, {source, target.output_file(output_root, name)}, options);
  }
  // Reached only by a format without a table line, so a new enumerator needs a line there or a
  // branch above.
  return {};
}

}  // namespace lum
