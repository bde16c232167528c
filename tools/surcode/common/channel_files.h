#pragma once
// The per-speaker WAV files an encoder takes, read together: all present
// files must be mono PCM of one rate and one length.
#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace lumt::surcode {

// Speakers in the order of the option values WAVEFILE1..6.
enum Speaker { kL, kR, kSL, kSR, kC, kLFE, kSpeakers };

class ChannelFiles {
 public:
  // `paths` (UTF-8) in speaker order, empty where a speaker is absent. Fails
  // (ToolFailure, with a message for the window) on a missing, unreadable or
  // non-PCM file and on files of different rates or lengths.
  explicit ChannelFiles(const std::array<std::string, kSpeakers>& paths);
  ~ChannelFiles();

  bool present(int speaker) const { return files_[speaker] != nullptr; }
  int sample_rate() const { return rate_; }
  int bits() const { return bits_; }  // the widest of the files
  int64_t frames() const { return frames_; }
  // Reads up to `count` samples of every present speaker, left-justified in
  // 32 bits, into `out[speaker]`; returns how many were read (0 at the end).
  int read(int count, std::array<std::vector<int32_t>, kSpeakers>& out);

 private:
  struct File {
    std::FILE* f = nullptr;
    int bits = 0;
    ~File();
  };
  std::array<std::unique_ptr<File>, kSpeakers> files_;
  int rate_ = 0;
  int bits_ = 0;
  int64_t frames_ = 0;
  int64_t position_ = 0;
  std::vector<uint8_t> raw_;
};

}  // namespace lumt::surcode
