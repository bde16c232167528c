/*
 * Holds the fixed table of conversion targets and looks them up by number, so that a target's
 * naming, encoder and copy-or-encode test sit in one entry. A conversion run picks an entry,
 * builds the output path from it and, after the probes, calls its already_in_form: true means the
 * source is copied as it is, false that it goes to the encoder. The tests read only the TrackForm
 * passed in and the table is constant, so row jobs can share it across threads.
 */
#include "convert/conversion_target.h"

#include <cmath>

#include "core/encoding.h"
#include "core/gbk_text.h"
#include "core/output_tree.h"

namespace lum {

namespace {

double khz_value(const StreamInfo& i) { return text::leading_number(i.khz); }

bool dts_cd_form(const TrackForm& t) { return t.dtswav; }
// eac3to reports DTS at the DVD rate as 1510 kbps; 1509 or 1536 is not taken.
bool dts_dvd_form(const TrackForm& t) {
  return t.info.format == "dts" && t.info.kbps == "1510" && t.info.khz == "48";
}
// When the probes name no format, format_column still holds the text the row had before, so this
// test can pass where info.format is empty.
bool mlp_form(const TrackForm& t) { return t.format_column == "mlp"; }
bool wav_cd_form(const TrackForm& t) {
  // 1411 is 44,100 samples * 16 bits * 2 channels = 1,411,200 bits a second, cut to whole kbps.
  return is_two_channels(channel_count_of(t.info)) && t.info.format == "wav" &&
         t.info.kbps == "1411" && t.info.khz == "44.1";
}
// Rates from 48 kHz up pass, 96 included, and 44.1 does not; the small margin absorbs rounding in
// the parsed number.
bool wav_dvd_form(const TrackForm& t) {
  return t.info.format == "wav" && khz_value(t.info) >= 48.0 - 1e-7;
}
bool ac3_form(const TrackForm& t) {
  return t.format_column == "ac3" && t.info.kbps == "448" &&
         std::fabs(khz_value(t.info) - 48.0) <= 1e-7;
}
bool ape_form(const TrackForm& t) { return t.format_column == "ape"; }
bool mp3_form(const TrackForm& t) { return t.format_column == "mp3"; }
bool flac_form(const TrackForm& t) { return t.format_column == "flac"; }
bool m4a_form(const TrackForm& t) { return t.format_column == "aac" || t.format_column == "m4a"; }
bool pcm_form(const TrackForm& t) { return t.format_column == "pcm"; }

constexpr EncoderApp kSurCodeCdDts{AppKind::SurCodeCdProDts, "dts cd", "SurCode CD DTS Encoder"};
constexpr EncoderApp kSurCodeDvdDts{AppKind::SurCodeDvdDts, "dts dvd", "SurCode DVD DTS Encoder"};
constexpr EncoderApp kSurCodeMlp{AppKind::SurCodeMlp, "mlp", "SurCode MLP Encoder"};

// The order must follow the TargetId values from 1, because lookup is by position: index 1 is the
// first entry.
const std::array<ConversionTarget, kTargetCount> kTargets{{
    {TargetId::DtsCd, "DTS(CD)", output_tree::kDtsCd, "wav", "：正在转换为DTS CD格式，请耐心等候……",
     EncoderKind::SurCodeDts, "", dts_cd_form, &kSurCodeCdDts},
    {TargetId::DtsDvd, "DTS(DVD)", output_tree::kDtsDvd, "dts", "：正在转换为DTS DVD格式，请耐心等候……",
     EncoderKind::Eac3to, " -1536 -resampleTo48000 -down6", dts_dvd_form, &kSurCodeDvdDts},
    {TargetId::Mlp, "MLP(DVD-Audio)", output_tree::kMlp, "mlp", "：正在转换为MLP格式，请耐心等候……",
     EncoderKind::SurCodeMlp, "", mlp_form, &kSurCodeMlp},
    {TargetId::WavCd, "WAV(CD)", output_tree::kWavCd, "wav",
     "：正在转换为立体声WAV（CD）格式，请耐心等候……", EncoderKind::Eac3to, kStereo16Options, wav_cd_form, nullptr},
    {TargetId::WavDvd, "WAV(DVD)", output_tree::kWavDvd, "wav", "：正在转换为WAV（DVD）格式，请耐心等候……",
     EncoderKind::Eac3toByRate, "", wav_dvd_form, nullptr},
    {TargetId::Ac3, "AC3", output_tree::kAc3, "ac3", "：正在转换为AC3格式，请耐心等候……",
     EncoderKind::Eac3to, " -448 -resampleTo48000 -down6", ac3_form, nullptr},
    {TargetId::Ape, "APE", output_tree::kApe, "ape", "：正在转换为APE格式，请耐心等候……",
     EncoderKind::StereoThenMac, " -c3000", ape_form, nullptr},
    {TargetId::Mp3, "MP3", output_tree::kMp3, "mp3", "：正在转换为MP3格式，请耐心等候……",
     EncoderKind::StereoThenLame, " -b320", mp3_form, nullptr},
    {TargetId::Flac, "FLAC", output_tree::kFlac, "flac", "：正在转换为FLAC格式，请耐心等候……",
     EncoderKind::Eac3to, "", flac_form, nullptr},
    {TargetId::M4a, "M4A(AAC)", output_tree::kM4a, "m4a", "：正在转换为AAC格式，请耐心等候……",
     EncoderKind::Eac3to, "", m4a_form, nullptr},
    {TargetId::Pcm, "PCM", output_tree::kPcm, "pcm", "：正在转换为PCM格式，请耐心等候……",
     EncoderKind::Eac3to, "", pcm_form, nullptr},
}};

}  // namespace

std::string ConversionTarget::progress_text() const { return G(progress_utf8); }

// Puts in no slash of its own, so output_root must end with one.
std::string ConversionTarget::folder(const std::string& output_root) const {
  return output_root + G(subfolder);
}

std::string ConversionTarget::file_in(const std::string& folder, const std::string& name) const {
  return folder + name + "." + extension;
}

std::string ConversionTarget::output_file(const std::string& output_root,
                                          const std::string& name) const {
  return file_in(folder(output_root), name);
}

const std::array<ConversionTarget, kTargetCount>& conversion_targets() { return kTargets; }

// at() throws for a number outside 1 to 11: 0 becomes -1, which as an unsigned index is far too
// large. convert_music tests is_target_index before it calls this.
const ConversionTarget& conversion_target(int index) { return kTargets.at(index - 1); }

}  // namespace lum
