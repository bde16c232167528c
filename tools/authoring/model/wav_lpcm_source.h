#pragma once
// A WAV track's samples as DVD-Audio LPCM: read by FFmpeg's demuxer (16- or
// 24-bit PCM only; nothing is converted), regrouped into the disc's sample
// order a unit at a time. A track of an odd number of sample frames ends
// with one silent frame, since the disc's samples go in pairs.
#include <QString>
#include <string>

#include "aob_source.h"
#include "common/ffmpeg_holders.h"
#include "dvd_audio_lpcm.h"

namespace lumauth {

class WavLpcmSource : public AobTrackSource {
 public:
  explicit WavLpcmSource(const QString& path);
  ~WavLpcmSource() override;
  bool open() override;
  AobStream stream() const override;
  AudioFormatRecord record() const override { return format_.record(); }
  int sample_rate() const override { return format_.sample_rate; }
  bool next(std::string_view& unit, int& samples) override;
  const std::string& error() const override { return error_; }
  int64_t size() const override { return size_; }
  int64_t position() const override { return position_; }
  const LpcmFormat& format() const { return format_; }
  // Keeps each unit's samples as the WAV holds them too (little-endian,
  // with the silent frame that pairs an odd last frame), for a check to
  // compare what it decodes with: last_samples().
  void keep_samples() { keep_samples_ = true; }
  std::string_view last_samples() const { return raw_; }

 private:
  bool fail(std::string why);
  bool read_more();

  QString path_;
  lumt::InputContextHolder input_;
  lumt::PacketHolder packet_;
  int stream_index_ = -1;
  LpcmFormat format_;
  std::string samples_;  // little-endian frames read and not yet given out
  std::string unit_;
  std::string raw_;
  bool keep_samples_ = false;
  bool ended_ = false;
  int64_t size_ = 0, position_ = 0;
  std::string error_;
};

}  // namespace lumauth
