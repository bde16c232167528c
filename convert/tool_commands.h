#pragma once
// Every command line the converter, the SurCode steps, track extraction and
// the disc maker hand to a console tool, built in one place. `tools` is the
// tools folder (WorkPaths::tools_folder()); folders end with "/".
#include <optional>
#include <string>
#include <vector>

#include "convert/conversion_target.h"
#include "core/tool_command.h"

namespace lum {

// The channel names of per-channel WAV files, in their fixed order, and the
// names Tranzcode gives the same channels.
inline constexpr const char* kChannelNames[6] = {"L", "R", "SL", "SR", "C", "LFE"};
inline constexpr const char* kTranzcodeChannelNames[6] = {"FL", "FR", "SL", "SR", "C", "LFE"};

// The temporary WAV a pre-step decodes APE and DTSWAV sources into.
inline constexpr const char* kTempWavName = "Music_temp.wav";
// The temporary WAV's name for the job in the pool's place `slot`: jobs
// that run at the same time each have their own (kTempWavName for the first,
// "Music_temp2.wav" for the second, ...).
std::string temp_wav_name(int slot);

// The encoder steps of a target for source `source` and title `title`,
// writing into `target_folder`. `intermediate` is the stereo WAV that the
// Monkey's Audio and LAME targets make first when the source is not a WAV of
// at most two channels; the caller deletes it after the steps (empty when
// none is made). The SurCode targets have no console steps.
struct EncoderSteps {
  std::vector<ToolCommand> commands;
  std::string intermediate;
};
EncoderSteps encoder_steps(const std::string& tools, const ConversionTarget& target,
                           const std::string& source, const std::string& target_folder,
                           const std::string& title, double channel_count, long long sample_rate_hz);

// Pre-steps, both writing `temp_wav`.
ToolCommand ape_decode_command(const std::string& tools, const std::string& source,
                               const std::string& temp_wav);
ToolCommand dtswav_restore_command(const std::string& tools, const std::string& source,
                                   const std::string& temp_wav);

// Channel extraction into the tracks folder: eac3to writes
// tracks + title + "." + channel + ".wav".
ToolCommand surcode_dts_extraction_command(const std::string& tools, const std::string& source,
                                           const std::string& tracks, const std::string& title);
ToolCommand surcode_mlp_extraction_command(const std::string& tools, const std::string& source,
                                           const std::string& tracks, const std::string& title,
                                           long long sample_rate_hz);
ToolCommand track_extraction_command(const std::string& tools, const std::string& source,
                                     const std::string& tracks, const std::string& title);
// Tranzcode writes tracks + title + "-" + Tranzcode channel name + ".wav".
ToolCommand dtswav_track_extraction_command(const std::string& tools, const std::string& source,
                                            const std::string& tracks, const std::string& title);

// The disc maker's tracks, written below `output_root` as `name` + the
// format's extension. With `downmix` (a stereo disc from a multichannel
// source) the dts, ac3 and wav lines end with the stereo downmix options;
// an mlp track is only ever downmixed here (to a WAV that SurCode MLP then
// encodes), so MlpDownmix ignores the flag.
// Wav16 is WAV in 16 bits, for tracks with more channels than DVD-Video's
// LPCM carries in 24 bits.
enum class DiscTrackFormat { Dts, Ac3, Wav, Wav16, MlpDownmix };
// The line that makes a disc's tracks of `target` (Wav for WAV(DVD)); nothing
// for targets made otherwise (MLP, which SurCode encodes) or that no disc takes.
std::optional<DiscTrackFormat> disc_track_format(TargetId target);
ToolCommand disc_track_command(const std::string& tools, DiscTrackFormat format,
                               const std::string& source, const std::string& output_root,
                               const std::string& name, bool downmix);

}  // namespace lum
