/*
 * A picture is scaled once to RGB, converted to YUV 4:2:0 and coded as a short MPEG-2 group, which
 * is kept by its number of frames. A request for a group copies the kept frames and writes a new
 * time code into the copy. The first group that succeeds also fills the stream parameters, so a
 * group has to be made before a muxer stream is set up from them.
 */
#include "still_video.h"

#include <algorithm>

#include "av_objects.h"

namespace lumauth {

namespace {

// Quantiser steps tried in turn until the I frame fits comfortably in the
// DVD decoder's buffer (224 KiB); a detailed picture needs a coarser one.
constexpr int kQualitySteps[] = {3, 5, 8, 12, 20, 31};
constexpr size_t kMostIntraBytes = 160 * 1024;
// The DVD video decoder's buffer and the most a DVD's video may take.
constexpr int kDecoderBufferBits = 224 * 1024 * 8;
constexpr int kMostVideoRate = 9000000;

uint8_t clamp8(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

// Studio-range BT.601, as DVD players expect.
void fill_yuv(const QImage& rgb, AVFrame* f) {
  for (int y = 0; y < kDvdHeight; ++y) {
    const uchar* line = rgb.constScanLine(y);
    uint8_t* out = f->data[0] + y * f->linesize[0];
    for (int x = 0; x < kDvdWidth; ++x) {
      const int r = line[3 * x], g = line[3 * x + 1], b = line[3 * x + 2];
      // White gives (220 * 255 + 128) >> 8 = 219, plus 16 is 235; black gives 16.
      out[x] = clamp8(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16);
    }
  }
  for (int y = 0; y < kDvdHeight / 2; ++y) {
    const uchar* l0 = rgb.constScanLine(2 * y);
    const uchar* l1 = rgb.constScanLine(2 * y + 1);
    uint8_t* u = f->data[1] + y * f->linesize[1];
    uint8_t* v = f->data[2] + y * f->linesize[2];
    for (int x = 0; x < kDvdWidth / 2; ++x) {
      // Each chroma sample covers a block of two by two pixels, so the four are summed and
      // averaged first. For a grey block the weights cancel out and both u and v become 128.
      int r = 0, g = 0, b = 0;
      for (const uchar* l : {l0, l1})
        for (int k = 0; k < 2; ++k) {
          r += l[3 * (2 * x + k)];
          g += l[3 * (2 * x + k) + 1];
          b += l[3 * (2 * x + k) + 2];
        }
      r /= 4, g /= 4, b /= 4;
      u[x] = clamp8(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128);
      v[x] = clamp8(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128);
    }
  }
}

}  // namespace

void set_group_time_code(std::string& coded, long long frame) {
  const size_t at = coded.find(std::string("\0\0\1\xB8", 4));
  // Without a group header, or with fewer than four bytes after its start code, the data is left
  // as it was.
  if (at == std::string::npos || at + 8 > coded.size()) return;
  // Frame 1515 is 60 seconds and 15 pictures, so the code reads 0 hours, 1 minute, 0 seconds, 15
  // pictures. Hours wrap round after 23.
  const long long seconds_total = frame / kDvdFrameRate;
  const unsigned pictures = static_cast<unsigned>(frame % kDvdFrameRate);
  const unsigned seconds = static_cast<unsigned>(seconds_total % 60);
  const unsigned minutes = static_cast<unsigned>(seconds_total / 60 % 60);
  const unsigned hours = static_cast<unsigned>(seconds_total / 3600 % 24);
  // drop_frame(1) hours(5) minutes(6) marker(1) seconds(6) pictures(6)
  // closed_gop(1) broken_link(1): 27 bits after the start code.
  const uint32_t head = static_cast<uint8_t>(coded[at + 4]) << 24 |
                        static_cast<uint8_t>(coded[at + 5]) << 16 |
                        static_cast<uint8_t>(coded[at + 6]) << 8 |
                        static_cast<uint8_t>(coded[at + 7]);
  // The low seven bits are kept from the encoder, so the closed_gop mark survives the new time
  // code.
  const uint32_t flags = head & 0x7Fu;  // closed_gop, broken_link, padding
  const uint32_t code = (hours << 26) | (minutes << 20) | (1u << 19) | (seconds << 13) |
                        (pictures << 7) | flags;
  for (int i = 0; i < 4; ++i) coded[at + 4 + i] = static_cast<char>(code >> (24 - 8 * i));
}

AVStream* new_dvd_video_stream(AVFormatContext* oc, const AVCodecParameters* parameters) {
  AVStream* st = avformat_new_stream(oc, nullptr);
  if (!st || !parameters || avcodec_parameters_copy(st->codecpar, parameters) < 0) return nullptr;
  st->time_base = {1, 90000};
  st->avg_frame_rate = {kDvdFrameRate, 1};
  size_t props_size = 0;
  AVCPBProperties* props = av_cpb_properties_alloc(&props_size);
  if (!props) return nullptr;
  props->buffer_size = kDecoderBufferBits;
  props->max_bitrate = kMostVideoRate;
  // On success the stream owns the properties and frees them with itself; only a failed call
  // leaves them to be freed here. The stream belongs to `oc` in either case.
  if (av_stream_add_side_data(st, AV_PKT_DATA_CPB_PROPERTIES, reinterpret_cast<uint8_t*>(props), props_size) < 0) {
    av_free(props);
    return nullptr;
  }
  return st;
}

StillVideo::StillVideo(const QImage& picture) {
  // A null picture becomes a black screen. Others are stretched to the full frame whatever their
  // shape, and the result is stored as three bytes a pixel, the layout fill_yuv reads.
  QImage scaled = picture.isNull() ? QImage(kDvdWidth, kDvdHeight, QImage::Format_RGB888)
                                   : picture.scaled(kDvdWidth, kDvdHeight, Qt::IgnoreAspectRatio,
                                                    Qt::SmoothTransformation);
  if (picture.isNull()) scaled.fill(Qt::black);
  picture_ = scaled.convertToFormat(QImage::Format_RGB888);
}

StillVideo::~StillVideo() { avcodec_parameters_free(&parameters_); }

std::vector<std::string> StillVideo::group(int frames, long long first_frame) {
  frames = std::clamp(frames, 1, kFramesPerGroup);
  // The map is changed without a lock, so two threads must not call this on one object at once. A
  // failed encode is stored as an empty list, and the same length is then not tried again.
  auto it = groups_.find(frames);
  if (it == groups_.end()) it = groups_.emplace(frames, encode(frames)).first;
  // A copy, because the time code differs for each place in the title. Only the first frame
  // carries the group header.
  std::vector<std::string> coded = it->second;
  if (!coded.empty()) set_group_time_code(coded.front(), first_frame);
  return coded;
}

namespace {

// An MPEG-2 encoder for closed groups of `frames` frames at quantiser `q`;
// null when it does not start.
lumt::CodecContextHolder open_encoder(const AVCodec* codec, int frames, int q) {
  lumt::CodecContextHolder ctx(avcodec_alloc_context3(codec));
  if (!ctx) return ctx;
  ctx->width = kDvdWidth;
  ctx->height = kDvdHeight;
  ctx->pix_fmt = AV_PIX_FMT_YUV420P;
  ctx->time_base = {1, kDvdFrameRate};
  ctx->framerate = {kDvdFrameRate, 1};
  // 720 * 16 / 15 = 768, and 768 by 576 is 4:3.
  ctx->sample_aspect_ratio = {16, 15};  // 4:3 on a PAL screen
  ctx->gop_size = frames;
  // Without B frames the coded order is the display order, which lets the muxing code give each
  // packet equal pts and dts.
  ctx->max_b_frames = 0;
  ctx->flags |= AV_CODEC_FLAG_CLOSED_GOP | AV_CODEC_FLAG_QSCALE;
  ctx->global_quality = FF_QP2LAMBDA * q;
  ctx->rc_max_rate = kMostVideoRate;
  ctx->rc_buffer_size = kDecoderBufferBits;
  ctx->bit_rate = 6000000;
  ctx->thread_count = 1;
  // A closed group is only made with scene-change detection off.
  AVDictionary* options = nullptr;
  av_dict_set(&options, "sc_threshold", "1000000000", 0);
  const int opened = avcodec_open2(ctx.get(), codec, &options);
  av_dict_free(&options);
  if (opened < 0) ctx.reset();
  return ctx;
}

// `frame` coded `frames` times as one group, the first an I frame; empty
// when the encoder fails or gives another number of frames.
std::vector<std::string> encode_group(AVCodecContext* ctx, AVFrame* frame, AVPacket* packet, int frames) {
  std::vector<std::string> coded;
  bool failed = false;
  const auto drain = [&] {
    while (avcodec_receive_packet(ctx, packet) == 0) {
      coded.emplace_back(reinterpret_cast<const char*>(packet->data), packet->size);
      av_packet_unref(packet);
    }
  };
  for (int i = 0; i < frames && !failed; ++i) {
    // The encoder may still hold a reference to the frame sent before, so the frame is made
    // writable before it is used again.
    if (av_frame_make_writable(frame) < 0) failed = true;
    frame->pts = i;
    frame->pict_type = i == 0 ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
    if (!failed && avcodec_send_frame(ctx, frame) < 0) failed = true;
    drain();
  }
  // A null frame tells the encoder that no more follow, and the drain after it collects what was
  // held back. The context cannot take frames after this, which is why encode opens a new one for
  // each quantiser.
  avcodec_send_frame(ctx, nullptr);
  drain();
  if (failed || static_cast<int>(coded.size()) != frames) return {};
  return coded;
}

}  // namespace

std::vector<std::string> StillVideo::encode(int frames) {
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG2VIDEO);
  if (!codec) {
    error_ = "没有MPEG-2视频编码器";
    return {};
  }
  lumt::FrameHolder frame(av_frame_alloc());
  lumt::PacketHolder packet(av_packet_alloc());
  if (!frame || !packet) return {};
  frame->format = AV_PIX_FMT_YUV420P;
  frame->width = kDvdWidth;
  frame->height = kDvdHeight;
  if (av_frame_get_buffer(frame.get(), 0) < 0) return {};
  fill_yuv(picture_, frame.get());
  // The finest quantiser whose I frame fits the decoder's buffer.
  for (int q : kQualitySteps) {
    lumt::CodecContextHolder ctx = open_encoder(codec, frames, q);
    if (!ctx) {
      error_ = "MPEG-2视频编码器无法启动";
      return {};
    }
    std::vector<std::string> coded = encode_group(ctx.get(), frame.get(), packet.get(), frames);
    if (coded.empty()) {
      error_ = "静止画面编码失败";
      return {};
    }
    if (coded.front().size() > kMostIntraBytes && q != kQualitySteps[std::size(kQualitySteps) - 1])
      continue;
    // Set once and shared by groups of every length, so the pointer given out by parameters()
    // stays the same for the object's life.
    if (!parameters_) {
      parameters_ = avcodec_parameters_alloc();
      if (parameters_) avcodec_parameters_from_context(parameters_, ctx.get());
    }
    return coded;
  }
  return {};
}

}  // namespace lumauth
