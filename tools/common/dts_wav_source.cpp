/*
 * Finds and decodes a DTS stream stored as if it were PCM samples in a WAV file. Detection first
 * scans for a sync word, then builds a DtsWavSource and tries to decode a frame with it. In the
 * source, read() pulls frames from the decoder and calls next_packet() when it needs more;
 * next_packet() feeds file data through the parser until a packet comes out. At the end the parser
 * is flushed first and the decoder after it.
 */
#include "common/dts_wav_source.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/tool_failure.h"

namespace lumt {
namespace {

constexpr size_t kScanBytes = 1024 * 1024;  // rips may start with a few hundred ms of silence
constexpr size_t kReadBytes = 64 * 1024;

}  // namespace

namespace {

DtsPacking find_sync(const std::string& path, const WavHeader& header) {
  // DTS of this form poses as 16-bit stereo PCM, so other headers are ruled out without opening
  // the file.
  if (header.format_tag != 1 || header.channels != 2 || header.bits != 16) return DtsPacking::None;
  FileHolder f(std::fopen(path.c_str(), "rb"));
  if (!f) fail("cannot open input: " + path);
  // Only as much as the file holds: most inputs are far smaller than the scan.
  const uint64_t after_header = header.file_size > header.data_offset ? header.file_size - header.data_offset : 0;
  std::vector<uint8_t> buf(size_t(std::min<uint64_t>(kScanBytes, after_header)));
  size_t n = 0;
  // If the seek fails n stays 0, and the result is None.
  if (std::fseek(f.get(), long(header.data_offset), SEEK_SET) == 0) n = std::fread(buf.data(), 1, buf.size(), f.get());
  // Sync words start on a 16-bit sample boundary; the 14-bit forms are
  // also checked on the extra bits that make them unambiguous.
  for (size_t i = 0; i + 6 <= n; i += 2) {
    // Six bytes are available here, because the 14-bit tests read as far as p[5].
    const uint8_t* p = &buf[i];
    if (p[0] == 0x7F && p[1] == 0xFE && p[2] == 0x80 && p[3] == 0x01) return DtsPacking::Be16;
    if (p[0] == 0xFE && p[1] == 0x7F && p[2] == 0x01 && p[3] == 0x80) return DtsPacking::Le16;
    if (p[0] == 0x1F && p[1] == 0xFF && p[2] == 0xE8 && p[3] == 0x00 && p[4] == 0x07 && (p[5] & 0xF0) == 0xF0)
      return DtsPacking::Be14;
    if (p[0] == 0xFF && p[1] == 0x1F && p[2] == 0x00 && p[3] == 0xE8 && (p[4] & 0xF0) == 0xF0 && p[5] == 0x07)
      return DtsPacking::Le14;
  }
  return DtsPacking::None;
}

}  // namespace

DtsPacking find_dts_in_wav(const std::string& path, const WavHeader& header) {
  const DtsPacking packing = find_sync(path, header);
  if (packing == DtsPacking::None) return packing;
  // Music can hold a sync pattern by chance: only a stream whose first
  // frame decodes counts as DTS.
  try {
    // The probe opens the file for itself, so the caller's later source starts from the beginning.
    // A failure in its constructor, such as truncated input, also means None.
    DtsWavSource probe(path, header);
    FrameHolder frame = new_frame();
    return probe.read(frame.get()) ? packing : DtsPacking::None;
  } catch (const ToolFailure&) {
    return DtsPacking::None;
  }
}

DtsWavSource::DtsWavSource(const std::string& path, const WavHeader& header) {
  if (header.truncated()) fail("input is truncated");
  file_.reset(std::fopen(path.c_str(), "rb"));
  if (!file_ || std::fseek(file_.get(), long(header.data_offset), SEEK_SET) != 0) fail("cannot open input: " + path);
  // Counts down the data chunk, so chunks stored after it never reach the parser.
  remaining_ = header.data_size;
  seconds_ = double(header.frames()) / header.sample_rate;
  const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_DTS);
  parser_.reset(av_parser_init(AV_CODEC_ID_DTS));
  if (codec) dec_.reset(avcodec_alloc_context3(codec));
  pkt_ = new_packet();
  if (!codec || !parser_ || !dec_) fail("DTS decoder not available");
  check_av(avcodec_open2(dec_.get(), codec, nullptr), "cannot open DTS decoder");
  // The extra bytes are there because FFmpeg's parsers and decoders may read a little past the end
  // of their input.
  buffer_.resize(kReadBytes + AV_INPUT_BUFFER_PADDING_SIZE);
}

int DtsWavSource::source_bits() const { return dec_->bits_per_raw_sample > 0 ? dec_->bits_per_raw_sample : 0; }

bool DtsWavSource::next_packet() {
  for (;;) {
    // Refilled only once the parser has used everything, since one read can hold many frames.
    if (buffer_pos_ == buffer_len_ && !input_done_) {
      size_t want = remaining_ < kReadBytes ? size_t(remaining_) : kReadBytes;
      buffer_len_ = want ? std::fread(buffer_.data(), 1, want, file_.get()) : 0;
      buffer_pos_ = 0;
      remaining_ -= buffer_len_;
      // Reached when the data chunk is used up, or when the file yields nothing more.
      if (buffer_len_ == 0) input_done_ = true;
    }
    uint8_t* out = nullptr;
    int out_size = 0;
    // Null input of size 0 tells the parser to hand out the frame it still holds.
    const uint8_t* in = input_done_ ? nullptr : buffer_.data() + buffer_pos_;
    int in_size = input_done_ ? 0 : int(buffer_len_ - buffer_pos_);
    int used = av_parser_parse2(parser_.get(), dec_.get(), &out, &out_size, in, in_size, AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
    if (used < 0) fail("corrupt DTS stream");
    // The parser may take only part of the input; the rest is offered again on the next pass or
    // call.
    buffer_pos_ += size_t(used);
    if (out_size > 0) {
      av_packet_unref(pkt_.get());
      check_av(av_new_packet(pkt_.get(), out_size), "out of memory");
      // Copied because the parser's output is only valid until it is called again.
      std::memcpy(pkt_->data, out, size_t(out_size));
      return true;
    }
    // Tested after the parser call, so a last frame released by the flush is still returned.
    if (input_done_) return false;
  }
}

bool DtsWavSource::read(AVFrame* frame) {
  if (finished_) return false;
  for (;;) {
    // Frames are taken before more input is sent, so those still waiting in the decoder come out
    // first.
    int r = avcodec_receive_frame(dec_.get(), frame);
    if (r >= 0) {
      ++frames_;
      return true;
    }
    if (r == AVERROR_EOF) break;
    if (r != AVERROR(EAGAIN)) fail("corrupt DTS stream: " + av_error_text(r));
    if (flushing_) break;
    if (!next_packet()) {
      flushing_ = true;
      // A null packet starts draining: the decoder gives its remaining frames and then
      // AVERROR_EOF.
      avcodec_send_packet(dec_.get(), nullptr);
      continue;
    }
    r = avcodec_send_packet(dec_.get(), pkt_.get());
    if (r < 0 && r != AVERROR(EAGAIN)) fail("corrupt DTS stream: " + av_error_text(r));
  }
  // Set before the check below, so a later call returns false at once.
  finished_ = true;
  // A stream that yields no frame is a failure, not an empty success, which is how
  // find_dts_in_wav() rejects chance sync words.
  if (frames_ == 0) fail("no DTS audio in input");
  return false;
}

}  // namespace lumt
