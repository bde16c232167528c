/*
 * The picture is coded as a group of one frame, given a sequence end code and passed to the DVD
 * muxer, whose output gathers in memory. MemoryMux has to be opened before a stream is added, and
 * its bytes are taken only after the trailer. A failure at any step returns a StillStream without
 * bytes.
 */
#include "still_program_stream.h"

#include <algorithm>
#include <cstring>

#include "aob_files.h"
#include "av_objects.h"
#include "still_video.h"

namespace lumauth {

namespace {

// The length is given because the literal begins with a zero byte, which would otherwise end the
// string at once.
const std::string kSequenceEnd("\0\0\1\xB7", 4);

StillStream failed(std::string why) { return {{}, std::move(why)}; }

// The muxer's output, written into memory and taken once the trailer is out.
class MemoryMux {
 public:
  ~MemoryMux() {
    // The buffer is still open here when take was not reached; closing it hands over memory that
    // has to be freed.
    if (out_ && out_->pb) {
      uint8_t* data = nullptr;
      avio_close_dyn_buf(out_->pb, &data);
      av_free(data);
      out_->pb = nullptr;
    }
  }
  bool open() {
    AVFormatContext* oc = nullptr;
    if (avformat_alloc_output_context2(&oc, nullptr, "dvd", nullptr) < 0 || !oc) return false;
    out_.reset(oc);
    return avio_open_dyn_buf(&oc->pb) >= 0;
  }
  AVFormatContext* get() const { return out_.get(); }
  std::string take() {
    uint8_t* data = nullptr;
    const int size = avio_close_dyn_buf(out_->pb, &data);
    // Cleared so that the destructor does not close the buffer a second time.
    out_->pb = nullptr;
    std::string bytes(reinterpret_cast<const char*>(data), size_t(std::max(0, size)));
    av_free(data);
    return bytes;
  }

 private:
  lumt::OutputContextHolder out_;
};

}  // namespace

StillStream still_program_stream(const QImage& picture) {
  StillVideo video(picture);
  const std::vector<std::string> coded = video.group(1, 0);
  if (coded.empty()) return failed(video.error());
  MemoryMux mux;
  if (!mux.open()) return failed("没有DVD节目流格式");
  AVStream* st = new_dvd_video_stream(mux.get(), video.parameters());
  if (!st || avformat_write_header(mux.get(), nullptr) < 0) return failed("无法写入静止画面");
  const std::string frame = coded.front() + kSequenceEnd;
  lumt::PacketHolder p(av_packet_alloc());
  if (!p || av_new_packet(p.get(), static_cast<int>(frame.size())) < 0) return failed("内存不足");
  std::memcpy(p->data, frame.data(), frame.size());
  p->pts = p->dts = 0;
  // One frame lasts 3600 ticks at a time base of 1/90000.
  p->duration = av_rescale_q(1, {1, kDvdFrameRate}, st->time_base);
  p->stream_index = st->index;
  p->flags |= AV_PKT_FLAG_KEY;
  if (av_interleaved_write_frame(mux.get(), p.get()) < 0 || av_write_trailer(mux.get()) < 0)
    return failed("无法写入静止画面");
  std::string bytes = mux.take();
  // The muxer writes whole packs; a short end would shift every later still.
  if (bytes.empty() || bytes.size() % size_t(kSectorBytes) != 0) return failed("静止画面的节目流不是整扇区");
  return {std::move(bytes), {}};
}

}  // namespace lumauth
