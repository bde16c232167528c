/*
 * Builds a one-line summary of an audio file. stream_report checks the path and tries the WAV
 * header first; what that reader does not recognise is opened through FFmpeg. Both routes fill a
 * Pieces, which join turns into text. On the FFmpeg route the steps depend on their order: the
 * play time comes from the headers, a measured DTS frame or a packet estimate, and the bit rate is
 * settled last because it may be derived from that time.
 */
#include "eac3to/stream_report.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>

#include "common/channel_text.h"
#include "common/dts_framing.h"
#include "common/media_source.h"
#include "common/file_names.h"
#include "common/tool_failure.h"
#include "common/wav_header.h"

namespace lumt {
namespace {

// Zero in bits or kbps means unknown, and join then leaves that piece out. Play time and sample
// rate are printed even when zero.
struct Pieces {
  std::string word;
  std::string channels;
  double seconds = 0;
  int bits = 0;
  long long kbps = 0;
  int sample_rate = 0;
};

std::string join(const std::string& prefix, const Pieces& p) {
  std::string line = prefix + p.word + ", " + p.channels + " channels, " + play_time_text(p.seconds);
  if (p.bits > 0) line += ", " + std::to_string(p.bits) + " bits";
  if (p.kbps > 0) line += ", " + std::to_string(p.kbps) + "kbps";
  line += ", " + khz_text(p.sample_rate) + "kHz";
  return line;
}


// The mask counts only if its speakers match the channel count: 0x3F with 6 channels is used, 0x3
// with 6 channels falls back to FFmpeg's default layout for 6. The caller must uninit the result.
AVChannelLayout wav_layout(const WavHeader& h) {
  AVChannelLayout l{};
  if (h.channel_mask && av_channel_layout_from_mask(&l, h.channel_mask) == 0 && l.nb_channels == h.channels) return l;
  av_channel_layout_uninit(&l);
  av_channel_layout_default(&l, h.channels);
  return l;
}

Pieces wav_pieces(const WavHeader& h) {
  if (h.truncated()) fail("input is truncated");
  Pieces p;
  const bool is_float = h.format_tag == 3;
  p.word = is_float ? "WAV (float)" : "WAV";
  AVChannelLayout l = wav_layout(h);
  p.channels = channel_text(l);
  av_channel_layout_uninit(&l);
  p.seconds = double(h.frames()) / h.sample_rate;
  p.bits = h.bits;
  // Computed, not read from the header: 48000 Hz, 2 channels and 16 bits give 1536.
  p.kbps = std::llround(double(h.sample_rate) * h.channels * h.bits / 1000.0);
  p.sample_rate = int(h.sample_rate);
  return p;
}

// Returns nullptr for a codec without a word here, which media_pieces turns into a failure.
const char* codec_word(const AVCodecParameters* par) {
  switch (par->codec_id) {
    case AV_CODEC_ID_DTS:
      return par->profile == FF_PROFILE_DTS_HD_MA   ? "DTS Master Audio"
             : par->profile == FF_PROFILE_DTS_HD_HRA ? "DTS Hi-Res"
             : par->profile == FF_PROFILE_DTS_EXPRESS ? "DTS Express"
                                                      : "DTS";
    case AV_CODEC_ID_AC3: return "AC3";
    case AV_CODEC_ID_EAC3: return "EAC3";
    case AV_CODEC_ID_MLP: return "MLP";
    case AV_CODEC_ID_TRUEHD: return "TrueHD";
    case AV_CODEC_ID_FLAC: return "FLAC";
    case AV_CODEC_ID_MP1: return "MP1";
    case AV_CODEC_ID_MP2: return "MP2";
    case AV_CODEC_ID_MP3: return "MP3";
    case AV_CODEC_ID_AAC: return "AAC";
    case AV_CODEC_ID_APE: return "APE";
    default:
      // FFmpeg numbers its PCM codecs in one block, so a range test covers all sample formats.
      if (par->codec_id >= AV_CODEC_ID_FIRST_AUDIO && par->codec_id < AV_CODEC_ID_ADPCM_IMA_QT) return "PCM";
      return nullptr;
  }
}

// Decides whether a bit depth is shown and whether the stream's own bit rate is passed over at
// first. DTS Master Audio shares the plain DTS codec id, so it counts as lossy here and shows no
// depth.
bool is_lossless(AVCodecID id) {
  return id == AV_CODEC_ID_FLAC || id == AV_CODEC_ID_APE || id == AV_CODEC_ID_MLP || id == AV_CODEC_ID_TRUEHD ||
         (id >= AV_CODEC_ID_FIRST_AUDIO && id < AV_CODEC_ID_ADPCM_IMA_QT);
}

// The container word for FFmpeg's demuxer, or "" for plain audio files.
std::string container_word(const AVFormatContext* fmt, const std::string& ext) {
  const std::string name = fmt->iformat->name;
  if (name == "mpeg" || name == "mpegvideo") return ext == "evo" ? "EVO" : "VOB";
  if (name == "mpegts") return ext == "m2ts" || ext == "mts" ? "M2TS" : "TS";
  // The demuxer's name is a comma-separated list that includes webm, so equality would not match.
  if (name.find("matroska") != std::string::npos) return "MKV";
  return "";
}

Pieces media_pieces(MediaSource& src, long long file_size, const std::string& ext) {
  AVFormatContext* fmt = src.format();
  AVStream* st = src.stream();
  const AVCodecParameters* par = st->codecpar;
  Pieces p;
  const char* word = codec_word(par);
  if (!word) fail(std::string("unsupported audio format: ") + avcodec_get_name(par->codec_id));
  p.word = word;
  AVChannelLayout l = ordered_layout(par->ch_layout);
  p.channels = channel_text(l);
  av_channel_layout_uninit(&l);
  p.sample_rate = par->sample_rate;

  // Stream durations count in time_base units, the container's in microseconds. If neither is
  // known, seconds stays 0 and triggers the estimate below.
  if (st->duration != AV_NOPTS_VALUE && st->duration > 0)
    p.seconds = st->duration * av_q2d(st->time_base);
  else if (fmt->duration != AV_NOPTS_VALUE && fmt->duration > 0)
    p.seconds = double(fmt->duration) / AV_TIME_BASE;

  if (is_lossless(par->codec_id)) {
    p.bits = par->bits_per_raw_sample > 0 ? par->bits_per_raw_sample : par->bits_per_coded_sample;
    if (p.bits <= 0) p.bits = src.source_bits();
  }
  if (par->codec_id == AV_CODEC_ID_DTS && std::string(fmt->iformat->name) == "dts") {
    // The header's rate is nominal (1536 for DVD's 1509.75 kbit/s): count
    // from the real frame size instead, and the play time with it.
    PacketHolder pkt = new_packet();
    // A 2013-byte packet of 512 samples at 48 kHz gives 16104 bits in 0.010667 s, so 1510 kbps.
    // Without a usable packet the header values stand.
    if (src.read_packet(pkt.get()) && pkt->size > 0 && pkt->duration > 0) {
      const double frame_seconds = pkt->duration * av_q2d(st->time_base);
      const double bps = pkt->size * 8.0 / frame_seconds;
      p.kbps = std::llround(bps / 1000.0);
      p.seconds = file_size * 8.0 / bps;
    }
  }
  if (p.seconds <= 0) {
    // Variable-rate elementary streams (MLP, TrueHD) say nothing of their
    // length: estimate it from the first seconds of packets, never the whole file.
    PacketHolder pkt = new_packet();
    double bytes = 0, seconds = 0;
    // Stops after two seconds of audio or 2000 packets, the latter for packets without durations.
    // If 500000 bytes last 2 s, a file of 50000000 bytes is taken as 200 s.
    for (int n = 0; n < 2000 && seconds < 2.0 && src.read_packet(pkt.get()); ++n) {
      bytes += pkt->size;
      if (pkt->duration > 0) seconds += pkt->duration * av_q2d(st->time_base);
      av_packet_unref(pkt.get());
    }
    if (bytes > 0 && seconds > 0) p.seconds = file_size * seconds / bytes;
  }
  if (p.kbps == 0) {
    // Lossy streams use their stated rate and PCM is calculated. Otherwise the file's average
    // serves, but only outside containers, where the file size would include other data; there the
    // stated rate is the last resort.
    if (par->bit_rate > 0 && !is_lossless(par->codec_id))
      p.kbps = std::llround(par->bit_rate / 1000.0);
    else if (par->codec_id >= AV_CODEC_ID_FIRST_AUDIO && par->codec_id < AV_CODEC_ID_ADPCM_IMA_QT)
      p.kbps = std::llround(double(par->sample_rate) * par->ch_layout.nb_channels *
                            av_get_bits_per_sample(par->codec_id) / 1000.0);
    else if (p.seconds > 0 && container_word(fmt, ext).empty())
      p.kbps = std::llround(file_size * 8.0 / p.seconds / 1000.0);
    else if (par->bit_rate > 0)
      p.kbps = std::llround(par->bit_rate / 1000.0);
  }
  return p;
}

}  // namespace

std::string stream_report(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) fail("input not found: " + path);
  if (!S_ISREG(st.st_mode)) fail("input is not a file: " + path);
  if (st.st_size == 0) fail("input is empty: " + path);

  // Must follow the checks above, so that a missing or empty file gets its own message.
  if (auto wav = read_wav_header(path)) return join("", wav_pieces(*wav));

  const std::string ext = lower_extension(path);
  MediaSource src(path, false);
  Pieces p = media_pieces(src, st.st_size, ext);
  // Replaces only the printed depth; the bit rate has already been worked out.
  if (ext == "pcm") p.bits = 16;
  const std::string container = container_word(src.format(), ext);
  return join(container.empty() ? "" : container + ", ", p);
}

}  // namespace lumt
