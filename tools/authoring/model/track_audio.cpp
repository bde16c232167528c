/*
 * Opens an audio file with FFmpeg, notes what its best audio stream holds, and words the reason
 * when the given kind of disc cannot carry it. inspect_track_audio fills the TrackAudio first and
 * has refusal_for judge it last, since the verdict is drawn from the fields already filled in.
 * Failures come back as a refusal text in the result, and an empty refusal on a readable file
 * means that it fits.
 */
#include "track_audio.h"

#include <cmath>

#include "av_objects.h"
#include "dvd_audio_lpcm.h"
#include "project/dvd_video_lpcm.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

namespace lumauth {

namespace {

constexpr long long kMostAc3BitRate = 448000;
constexpr long long kMostDtsBitRate = 1536000;

std::string format_of(AVCodecID id) {
  switch (id) {
    case AV_CODEC_ID_DTS: return "DTS";
    case AV_CODEC_ID_AC3: return "AC3";
    case AV_CODEC_ID_EAC3: return "E-AC3";
    case AV_CODEC_ID_MLP: return "MLP";
    case AV_CODEC_ID_TRUEHD: return "TrueHD";
    case AV_CODEC_ID_PCM_S16LE:
    case AV_CODEC_ID_PCM_S24LE:
    case AV_CODEC_ID_PCM_S32LE:
    case AV_CODEC_ID_PCM_U8:
    case AV_CODEC_ID_PCM_F32LE:
    case AV_CODEC_ID_PCM_F64LE: return "WAV";
    default: {
      const AVCodecDescriptor* d = avcodec_descriptor_get(id);
      return d ? d->name : "未知";
    }
  }
}

// Raw MLP streams carry no length: their packets are counted, over the
// first few megabytes only, the rest estimated by size, so that a large
// disc opens quickly.
constexpr int64_t kMostBytesCounted = 8 << 20;

// Adds up packet durations and sizes for this stream alone. It reads the context forward and does
// not rewind, so the context is of no use afterwards for reading the file from its start.
double counted_duration(AVFormatContext* ctx, AVStream* st) {
  lumt::PacketHolder pkt(av_packet_alloc());
  if (!pkt) return 0;
  int64_t ticks = 0, bytes = 0;
  bool whole = true;
  while (av_read_frame(ctx, pkt.get()) >= 0) {
    if (pkt->stream_index == st->index) {
      ticks += pkt->duration;
      bytes += pkt->size;
    }
    av_packet_unref(pkt.get());
    if (bytes >= kMostBytesCounted) {
      whole = false;
      break;
    }
  }
  const double seconds = ticks * av_q2d(st->time_base);
  const int64_t size = avio_size(ctx->pb);
  // The estimate assumes that the rest of the file has the same average rate: 60 s counted in the
  // first 8 MB of an 80 MB file gives 600 s. A size that is unknown (negative) or no larger than
  // the bytes counted leaves the counted time as it is.
  if (whole || bytes <= 0 || size <= bytes) return seconds;
  return seconds * static_cast<double>(size) / static_cast<double>(bytes);
}

double duration_of(AVFormatContext* ctx, AVStream* st) {
  // Cheapest source first: the stream's own length, then the container's (in AV_TIME_BASE units),
  // and only then reading packets.
  if (st->duration > 0 && st->duration != AV_NOPTS_VALUE) return st->duration * av_q2d(st->time_base);
  if (ctx->duration > 0) return ctx->duration / static_cast<double>(AV_TIME_BASE);
  return counted_duration(ctx, st);
}

// Empty means that the disc can carry the audio. The codec is tested before rate and size, so that
// a file of the wrong format is refused for its format and not for a limit meant for another one.
std::string refusal_for(const TrackAudio& a, AVCodecID id, uint64_t mask, lum::DiscKind kind) {
  const std::string what = a.format + " " + std::to_string(a.sample_rate) + " Hz " +
                           std::to_string(a.channels) + "声道";
  switch (kind) {
    case lum::DiscKind::DtsAudioDvd:
      if (id != AV_CODEC_ID_DTS) return "不是DTS音频（" + what + "）";
      if (a.sample_rate != 48000) return "DVD-Video的DTS只能是48 kHz（" + what + "）";
      if (a.bit_rate > kMostDtsBitRate) return "DTS码率超过DVD-Video的上限1536 kbps";
      return {};
    case lum::DiscKind::Ac3AudioDvd:
      if (id != AV_CODEC_ID_AC3) return "不是AC3音频（" + what + "）";
      if (a.sample_rate != 48000) return "DVD-Video的AC3只能是48 kHz（" + what + "）";
      if (a.bit_rate > kMostAc3BitRate) return "AC3码率超过DVD-Video的上限448 kbps";
      return {};
    case lum::DiscKind::AudioDvd: {
      if (id != AV_CODEC_ID_PCM_S16LE && id != AV_CODEC_ID_PCM_S24LE)
        return "不是16或24位的WAV音频（" + what + "）";
      namespace lpcm = lum::dvd_video_lpcm;
      if (!lpcm::is_carried_rate(a.sample_rate))
        return "DVD-Video的LPCM只能是48或96 kHz（" + what + "）";
      // Computed for the message only; fits() decides. As a measure, 96 kHz stereo at 24 bits is
      // 96000 × 2 × 24 = 4608000 bit/s, under the limit of 6144 kbps.
      const long long rate = lpcm::bit_rate(a.sample_rate, a.channels, a.bits);
      if (!lpcm::fits(a.sample_rate, a.channels, a.bits))
        return "LPCM码率" + std::to_string(rate / 1000) + " kbps超过DVD-Video的上限6144 kbps（" +
               what + "，" + std::to_string(a.bits) + "位）";
      return {};
    }
    case lum::DiscKind::DvdAudio: {
      if (id == AV_CODEC_ID_MLP || id == AV_CODEC_ID_TRUEHD) return {};
      if (id != AV_CODEC_ID_PCM_S16LE && id != AV_CODEC_ID_PCM_S24LE)
        return "不是MLP或16、24位的WAV音频（" + what + "）";
      LpcmFormat format;
      std::string refusal;
      // Asked only for its verdict: the format it fills in is dropped here, and the refusal text
      // alone is passed on.
      lpcm_format_for(a.sample_rate, a.bits, a.channels, mask, format, refusal);
      return refusal;
    }
  }
  return {};
}

}  // namespace

TrackAudio inspect_track_audio(const std::string& path, lum::DiscKind kind, PlayTime play_time) {
  TrackAudio a;
  lumt::InputContextHolder input = open_media(path);
  if (!input) {
    a.refusal = "无法读取音频文件，文件已损坏或不是音频";
    return a;
  }
  const int index = av_find_best_stream(input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (index < 0) {
    a.refusal = "文件里没有音频";
    return a;
  }
  AVStream* st = input->streams[index];
  const AVCodecParameters* par = st->codecpar;
  a.readable = true;
  a.format = format_of(par->codec_id);
  a.sample_rate = par->sample_rate;
  a.channels = par->ch_layout.nb_channels;
  // MLP states its sample size only as what it decodes to.
  a.bits = par->bits_per_coded_sample > 0 ? par->bits_per_coded_sample : par->bits_per_raw_sample;
  a.bit_rate = par->bit_rate;
  char layout[64] = {};
  if (av_channel_layout_describe(&par->ch_layout, layout, sizeof layout) > 0) a.layout = layout;
  if (play_time == PlayTime::Measured) a.seconds = duration_of(input.get(), st);
  // Without a rate or a channel count nothing can be judged, so the file counts as unreadable
  // although it opened, and fits() is false.
  if (a.sample_rate <= 0 || a.channels <= 0) {
    a.readable = false;
    a.refusal = "无法读取音频参数";
    return a;
  }
  // Chosen by the kind of disc, not by the codec, and set even when the track is refused below.
  a.carriage = kind == lum::DiscKind::AudioDvd ? AudioCarriage::Lpcm : AudioCarriage::Copy;
  // The union holds a mask only in native order; in other orders its bytes mean something else, so
  // 0 stands for no known speaker positions.
  const uint64_t mask = par->ch_layout.order == AV_CHANNEL_ORDER_NATIVE ? par->ch_layout.u.mask : 0;
  a.refusal = refusal_for(a, par->codec_id, mask, kind);
  return a;
}

std::string play_time_text(double seconds) {
  // Rounded before it is split, so that 59.6 s reads 1:00 and not 0:60. 3723.4 s becomes 3723,
  // which gives 1:02:03; a negative time gives 0:00.
  const long long s = std::llround(std::max(0.0, seconds));
  char text[32];
  if (s >= 3600)
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
  else
    std::snprintf(text, sizeof text, "%lld:%02lld", s / 60, s % 60);
  return text;
}

}  // namespace lumauth
