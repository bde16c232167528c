#pragma once
// An MLP stream as the disc maker leaves it (a raw .mlp file), read access
// unit by access unit so that it can be packed unchanged. Its format comes
// from the first major sync. Every unit is checked as the decoders check it,
// so that one flipped bit keeps a track off the disc: the stream is damaged
// when it is cut off, when a major sync fails its CRC or differs from the
// first in format, flags or substream count, when a unit's header and
// substream directory fail their check nibble, or when a substream that
// carries check data fails its parity or its CRC.
#include <QFile>
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumauth {

struct MlpFormat {
  // The codes as the major sync carries them, which the title set repeats.
  uint8_t bits_code = 0;           // group 1 << 4 | group 2 (0 = 16, 1 = 20, 2 = 24 bits)
  uint8_t rate_code = 0;           // group 1 << 4 | group 2 (0 = 48 kHz ... 8 = 44.1 kHz)
  uint8_t channel_assignment = 0;  // 0..20
  int sample_rate = 0;             // group 1, Hz
  int samples_per_unit = 0;        // of group 1: 40 at 44.1/48 kHz, 80 at 88.2/96, 160 at 176.4/192
  int substreams = 0;              // 1 or 2
  uint16_t flags = 0;              // the major sync's flags word
  bool operator==(const MlpFormat&) const = default;
};

class MlpReader {
 public:
  explicit MlpReader(const QString& path);
  // Opens the file and reads the format of its first access unit.
  bool open();
  const MlpFormat& format() const { return format_; }
  // The next access unit, valid until the next call. False at the end of
  // the stream (error() empty) or on damage (error() says what).
  bool next(std::string_view& unit);
  const std::string& error() const { return error_; }
  int64_t size() const { return size_; }
  int64_t position() const { return position_; }

 private:
  bool fill(size_t wanted);
  bool fail(std::string why);
  // What is wrong with `unit`, in words that follow its byte offset; empty
  // when it passes every check.
  std::string check_unit(std::string_view unit) const;

  QFile file_;
  std::vector<char> buffer_;
  size_t begin_ = 0, end_ = 0;  // the unread bytes of buffer_
  int64_t position_ = 0, size_ = 0;
  MlpFormat format_;
  std::string first_sync_;  // the first major sync's bytes
  std::string error_;
};

// The format in a major sync at the start of `unit`, when it has one of MLP
// (TrueHD's is not DVD-Audio's) that passes its CRC and names a rate and 1
// or 2 substreams. False otherwise.
bool read_major_sync(std::string_view unit, MlpFormat& format);

// Whether a substream (its bytes, then its parity byte and its CRC byte)
// passes its check data. Every byte of the audio goes through it, so Wide
// takes 64 bytes a step on processors with GFNI and AVX-512 (elsewhere it
// falls back to the tables, 16 lookups a step); the tests hold the two to
// the same answers.
enum class CheckDataPath { Tables, Wide };
bool wide_check_data_available();
bool check_data_holds(std::string_view substream, CheckDataPath path);

}  // namespace lumauth
