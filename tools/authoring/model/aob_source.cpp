#include "aob_source.h"

#include <QFile>

#include "mlp_stream.h"
#include "wav_lpcm_source.h"

namespace lumauth {

namespace {

// A format record's code from a major sync's: FFmpeg's encoder names no
// second group (0xF) even under an assignment that has one; the record
// names both groups, as the assignment has them. A sync that names group 2
// is taken as it is.
uint8_t record_code(uint8_t channel_assignment, uint8_t sync_code) {
  return (sync_code & 0x0F) == 0x0F ? both_groups_code(channel_assignment, sync_code >> 4) : sync_code;
}

// An MLP track's access units, packed unchanged.
class MlpSource : public AobTrackSource {
 public:
  explicit MlpSource(const QString& path) : in_(path) {}
  bool open() override { return in_.open(); }
  AobStream stream() const override { return {}; }
  AudioFormatRecord record() const override {
    const MlpFormat& f = in_.format();
    return {true, record_code(f.channel_assignment, f.bits_code), record_code(f.channel_assignment, f.rate_code),
            f.channel_assignment};
  }
  int sample_rate() const override { return in_.format().sample_rate; }
  bool next(std::string_view& unit, int& samples) override {
    samples = in_.format().samples_per_unit;
    return in_.next(unit);
  }
  const std::string& error() const override { return in_.error(); }
  int64_t size() const override { return in_.size(); }
  int64_t position() const override { return in_.position(); }

 private:
  MlpReader in_;
};

// "RIFF", a length, "WAVE".
bool is_wav(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray head = f.read(12);
  return head.size() == 12 && head.startsWith("RIFF") && head.mid(8) == "WAVE";
}

}  // namespace

std::unique_ptr<AobTrackSource> aob_track_source(const QString& path) {
  if (is_wav(path)) return std::make_unique<WavLpcmSource>(path);
  return std::make_unique<MlpSource>(path);
}

}  // namespace lumauth
