/*
 * Opens up to six mono WAV files, checks that they agree, and then hands out their samples in
 * step. The constructor compares each file with the rate and length taken from the ones before it
 * and leaves its handle at the first sample. Reading then advances all handles by the same number
 * of samples under one shared position, which keeps the speakers aligned.
 */
#include "surcode/common/channel_files.h"

#include "common/tool_failure.h"
#include "common/wav_header.h"

namespace lumt::surcode {

namespace {
const char* const kNames[kSpeakers] = {"L", "R", "SL", "SR", "C", "LFE"};
}

ChannelFiles::File::~File() {
  if (f) std::fclose(f);
}

ChannelFiles::ChannelFiles(const std::array<std::string, kSpeakers>& paths) {
  bool any = false;
  for (int s = 0; s < kSpeakers; ++s) {
    if (paths[s].empty()) continue;
    const std::string what = std::string("channel ") + kNames[s] + " (" + paths[s] + ")";
    std::optional<WavHeader> h;
    try {
      h = read_wav_header(paths[s]);
    } catch (const ToolFailure&) {
      fail("cannot read " + what);
    }
    if (!h) fail(what + " is no WAV file");
    const bool pcm = h->format_tag == 1 || h->format_tag == 0xFFFE;
    if (!pcm || (h->bits != 16 && h->bits != 24 && h->bits != 32))
      fail(what + " is not 16-, 24- or 32-bit PCM");
    if (h->channels != 1) fail(what + " holds " + std::to_string(h->channels) + " channels, not one");
    if (h->truncated()) fail(what + " is shorter than its header says");
    // rate_ and frames_ come from the files already accepted, so the comparison starts with the
    // second present file.
    if (any && static_cast<int>(h->sample_rate) != rate_)
      fail("the channel files have different sample rates (" + std::to_string(rate_) + " and " +
           std::to_string(h->sample_rate) + " Hz)");
    if (any && static_cast<int64_t>(h->frames()) != frames_)
      fail("the channel files have different lengths");
    // Owned before it is opened, so the handle is closed if the seek fails and fail() throws.
    auto file = std::make_unique<File>();
    file->f = std::fopen(paths[s].c_str(), "rb");
    if (!file->f || std::fseek(file->f, static_cast<long>(h->data_offset), SEEK_SET) != 0)
      fail("cannot read " + what);
    file->bits = h->bits;
    files_[s] = std::move(file);
    rate_ = static_cast<int>(h->sample_rate);
    frames_ = static_cast<int64_t>(h->frames());
    bits_ = std::max(bits_, static_cast<int>(h->bits));
    any = true;
  }
  if (!any) fail("no channel file is named in the options");
}

ChannelFiles::~ChannelFiles() = default;

int ChannelFiles::read(int count, std::array<std::vector<int32_t>, kSpeakers>& out) {
  // Stops at the common length, so chunks that follow the sample data are not read as sound.
  const int n = static_cast<int>(std::min<int64_t>(count, frames_ - position_));
  if (n <= 0) return 0;
  for (int s = 0; s < kSpeakers; ++s) {
    // An absent speaker keeps these n zeros, so each vector has n entries.
    out[s].assign(static_cast<size_t>(n), 0);
    if (!files_[s]) continue;
    const int bytes = files_[s]->bits / 8;
    raw_.resize(static_cast<size_t>(n) * bytes);
    if (std::fread(raw_.data(), 1, raw_.size(), files_[s]->f) != raw_.size())
      fail(std::string("channel ") + kNames[s] + " ended early");
    for (int i = 0; i < n; ++i) {
      uint32_t v = 0;
      for (int b = 0; b < bytes; ++b) v |= static_cast<uint32_t>(raw_[i * bytes + b]) << (8 * b);
      // Moves the sign bit up to bit 31: the 16-bit bytes 34 12 give 0x1234, shifted by 16 to
      // 0x12340000. 24-bit samples shift by 8 and 32-bit ones by 0.
      out[s][i] = static_cast<int32_t>(v << (32 - 8 * bytes));
    }
  }
  position_ += n;
  return n;
}

}  // namespace lumt::surcode
