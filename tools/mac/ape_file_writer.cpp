/*
 * Turns interleaved PCM into a Monkey's Audio file, one frame at a time. The constructor reserves
 * room for the headers and seek table, write collects samples in pending_, and flush_frame codes
 * each full frame through prediction, filters and range coder and places it at position_. finish
 * must come last: it codes the short final frame and rewrites the headers with the sizes and seek
 * positions that are known only then.
 */
#include "mac/ape_file_writer.h"

#include <zlib.h>

#include <cstring>
#include <memory>

#include "common/tool_failure.h"
#include "mac/ape_prediction.h"
#include "mac/ape_range_coder.h"

namespace lumt::ape {
namespace {

constexpr uint16_t kVersion = 3990;
// Both sizes must match what write_headers emits: 4 + 2 + 2 + 7 * 4 + 16 = 52 for the descriptor,
// and 24 for the header after it.
constexpr uint32_t kDescriptorBytes = 52;
constexpr uint32_t kHeaderBytes = 24;
constexpr uint16_t kFlag24Bit = 8;
constexpr uint16_t kFlagCreateWavHeader = 32;  // the decoder makes the WAV header itself

void put16(std::vector<uint8_t>& v, uint32_t x) {
  v.push_back(uint8_t(x));
  v.push_back(uint8_t(x >> 8));
}
void put32(std::vector<uint8_t>& v, uint32_t x) {
  put16(v, x & 0xFFFF);
  put16(v, x >> 16);
}

// The frame check: CRC-32 of the PCM bytes as a WAV file would hold them,
// shifted right once (the top bit flags extra frame data in the format).
uint32_t frame_crc(const int32_t* samples, size_t count, int bits) {
  std::vector<uint8_t> bytes;
  const int width = bits / 8;
  bytes.reserve(count * size_t(width));
  // Low byte first, as in WAV: at 16 bits, -2 gives FE FF. The unsigned cast keeps the shift on
  // the plain bit pattern.
  for (size_t i = 0; i < count; ++i)
    for (int b = 0; b < width; ++b) bytes.push_back(uint8_t(uint32_t(samples[i]) >> (8 * b)));
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, bytes.data(), uInt(bytes.size()));
  return uint32_t(crc) >> 1;
}

}  // namespace

FileWriter::FileWriter(const std::string& path, int channels, int bits, int sample_rate, int level,
                       uint64_t total_samples)
    : path_(path), channels_(channels), bits_(bits), sample_rate_(sample_rate), level_(level),
      total_samples_(total_samples) {
  if (channels < 1 || channels > 2) fail("Monkey's Audio holds mono or stereo only");
  if (bits != 16 && bits != 24) fail("Monkey's Audio input must be 16 or 24 bit");
  if (total_samples == 0) fail("no audio in input");
  // Rounds up so that a partial frame gets an entry: 300000 samples make 2 frames. The zero check
  // above also keeps total_frames_ - 1 from wrapping in write_headers.
  const uint64_t frames = (total_samples + kBlocksPerFrame - 1) / kBlocksPerFrame;
  if (frames > 0xFFFFFFu) fail("input too long");
  total_frames_ = uint32_t(frames);
  // Sized before write_headers, which writes the table out and so sets where the first frame
  // begins.
  seek_table_.assign(total_frames_, 0);
  file_.reset(std::fopen(path.c_str(), "wb"));
  if (!file_) fail("cannot write output: " + path);
  write_headers();  // placeholders, rewritten at the end
  position_ = kDescriptorBytes + kHeaderBytes + 4ull * total_frames_;
  pending_.reserve(size_t(kBlocksPerFrame) * size_t(channels));
}

FileWriter::~FileWriter() = default;

// Runs twice with the same length, since the seek table never changes size; the second run
// therefore overwrites the placeholders without touching the frames.
void FileWriter::write_headers() {
  std::vector<uint8_t> h;
  // position_ is still 0 on the first run, and the comparison keeps the unsigned subtraction from
  // wrapping.
  const uint64_t data_bytes = position_ > kDescriptorBytes + kHeaderBytes + 4ull * total_frames_
                                  ? position_ - (kDescriptorBytes + kHeaderBytes + 4ull * total_frames_)
                                  : 0;
  h.insert(h.end(), {'M', 'A', 'C', ' '});
  put16(h, kVersion);
  put16(h, 0);
  put32(h, kDescriptorBytes);
  put32(h, kHeaderBytes);
  put32(h, 4 * total_frames_);  // seek table bytes
  put32(h, 0);                  // stored WAV header bytes
  put32(h, uint32_t(data_bytes));
  put32(h, uint32_t(data_bytes >> 32));
  put32(h, 0);  // WAV tail bytes
  h.insert(h.end(), 16, 0);  // MD5, not computed
  put16(h, uint32_t(level_));
  put16(h, kFlagCreateWavHeader | (bits_ == 24 ? kFlag24Bit : 0));
  put32(h, kBlocksPerFrame);
  // For 300000 samples in 2 frames this is 300000 - 294912 = 5088; an exact multiple gives a full
  // frame.
  const uint64_t last = total_samples_ - uint64_t(total_frames_ - 1) * kBlocksPerFrame;
  put32(h, uint32_t(last));
  put32(h, total_frames_);
  put16(h, uint32_t(bits_));
  put16(h, uint32_t(channels_));
  put32(h, uint32_t(sample_rate_));
  for (uint32_t pos : seek_table_) put32(h, pos);
  if (std::fseek(file_.get(), 0, SEEK_SET) != 0 || std::fwrite(h.data(), 1, h.size(), file_.get()) != h.size())
    fail("cannot write output: " + path_);
}

// count is in single values, not samples per channel.
void FileWriter::write(const int32_t* samples, size_t count) {
  const size_t frame_values = size_t(kBlocksPerFrame) * size_t(channels_);
  while (count) {
    // Never takes more than the frame has room for, so one call may fill several frames without
    // pending_ outgrowing one.
    const size_t take = std::min(count, frame_values - pending_.size());
    pending_.insert(pending_.end(), samples, samples + take);
    samples += take;
    count -= take;
    if (pending_.size() == frame_values) flush_frame();
  }
}

void FileWriter::flush_frame() {
  const size_t blocks = pending_.size() / size_t(channels_);
  // Lets finish call this after an exact multiple of the frame size without adding an empty frame.
  if (blocks == 0) return;
  // Works because every frame but the last is full; the check after it protects the seek table
  // write.
  const uint32_t index = uint32_t(samples_written_ / kBlocksPerFrame);
  if (index >= total_frames_) fail("input longer than its header says");
  samples_written_ += blocks;

  coded_.clear();
  const uint32_t crc = frame_crc(pending_.data(), pending_.size(), bits_);
  // High byte first because the word swap below reverses each group of four: 0x12345678 is stored
  // as 78 56 34 12.
  coded_.push_back(uint8_t(crc >> 24));
  coded_.push_back(uint8_t(crc >> 16));
  coded_.push_back(uint8_t(crc >> 8));
  coded_.push_back(uint8_t(crc));

  // Every frame starts afresh: predictor, filters and coder state.
  StereoPredictor predictor;
  std::vector<NeuralFilter> filters[2];
  for (const FilterStage& s : filter_stages(level_))
    for (auto& f : filters) f.emplace_back(s.order, s.fraction_bits);
  RangeEncoder rc(coded_);
  RiceState rice[2];

  auto through_filters = [&](int ch, int32_t v) {
    // Each stage feeds the next, so a decoder has to undo them from last to first. The channels
    // adapt separately.
    for (NeuralFilter& f : filters[ch]) v = f.encode(v);
    return v;
  };
  for (size_t i = 0; i < blocks; ++i) {
    if (channels_ == 2) {
      const int32_t left = pending_[2 * i], right = pending_[2 * i + 1];
      // Decorrelation the decoder undoes: left = b - a / 2, right = left + a.
      const int32_t a = right - left;
      // With left 10 and right 7, a is -3 and b is 10 - 1 = 9. Undoing it gives 9 + 1 = 10 and 10
      // - 3 = 7, because both sides truncate the half towards zero.
      const int32_t b = left + a / 2;
      int32_t ra, rb;
      predictor.encode(a, b, ra, rb);
      // Both channels share one range coder, so their order within a sample is part of the stream.
      encode_value(rc, rice[0], through_filters(0, ra));
      encode_value(rc, rice[1], through_filters(1, rb));
    } else {
      encode_value(rc, rice[0], through_filters(0, predictor.encode_mono(pending_[i])));
    }
  }
  rc.finish();
  while (coded_.size() % 4) coded_.push_back(0);
  // The format stores the stream as little-endian 32-bit words.
  for (size_t i = 0; i < coded_.size(); i += 4) {
    std::swap(coded_[i], coded_[i + 3]);
    std::swap(coded_[i + 1], coded_[i + 2]);
  }
  if (position_ > 0xFFFFFFFFull) fail("output too large for the Monkey's Audio seek table");
  seek_table_[index] = uint32_t(position_);
  if (std::fseek(file_.get(), long(position_), SEEK_SET) != 0 || std::fwrite(coded_.data(), 1, coded_.size(), file_.get()) != coded_.size())
    fail("cannot write output (disk full?): " + path_);
  position_ += coded_.size();
  pending_.clear();
}

void FileWriter::finish() {
  flush_frame();
  // The frame count and last frame size in the header come from the announced total, so a shorter
  // input would make them wrong.
  if (samples_written_ != total_samples_) fail("input is truncated");
  write_headers();
  // Closing flushes buffered data, so a write error may show only here. release keeps the holder
  // from closing the file again.
  if (std::fclose(file_.release()) != 0) fail("cannot write output: " + path_);
}

}  // namespace lumt::ape
