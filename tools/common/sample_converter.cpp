/*
 * Wraps one libswresample context and one output frame that is used again and again. The
 * constructor sets up the context; convert() and flush() both go through run(), which gives the
 * frame a new buffer and fills it.
 */
#include "common/sample_converter.h"

#include "common/tool_failure.h"

extern "C" {
#include <libswresample/swresample.h>
}

namespace lumt {

SampleConverter::SampleConverter(const AudioFormat& in, const AudioFormat& out, const std::vector<double>& matrix)
    : out_(out) {
  // FFmpeg 5.1 takes the layouts by non-const pointer but only reads them.
  SwrContext* swr = nullptr;
  // On failure FFmpeg frees the context itself.
  check_av(swr_alloc_set_opts2(&swr, const_cast<AVChannelLayout*>(&out.layout), out.sample_format, out.sample_rate,
                               const_cast<AVChannelLayout*>(&in.layout), in.sample_format, in.sample_rate, 0,
                               nullptr),
           "converter set-up");
  swr_.reset(swr);
  // The matrix has to be in place before swr_init(), which builds the mix from it; the input
  // channel count is the step from one row to the next.
  if (!matrix.empty()) check_av(swr_set_matrix(swr, matrix.data(), in.layout.nb_channels), "mix matrix");
  check_av(swr_init(swr), "converter set-up");
  frame_ = new_frame();
}

const AVFrame* SampleConverter::run(const uint8_t** data, int count) {
  // An upper bound that includes samples still buffered from earlier calls.
  int capacity = swr_get_out_samples(swr_.get(), count);
  if (capacity < 0) capacity = 0;
  av_frame_unref(frame_.get());
  // av_frame_get_buffer() rejects a frame of 0 samples, so one is asked for even when nothing is
  // expected.
  frame_->nb_samples = capacity > 0 ? capacity : 1;
  frame_->format = out_.sample_format;
  frame_->sample_rate = out_.sample_rate;
  av_channel_layout_copy(&frame_->ch_layout, &out_.layout);
  check_av(av_frame_get_buffer(frame_.get(), 0), "out of memory");
  int n = swr_convert(swr_.get(), frame_->extended_data, frame_->nb_samples, data, count);
  check_av(n, "sample conversion");
  // Cut from the capacity to what was really written.
  frame_->nb_samples = n;
  return frame_.get();
}

const AVFrame* SampleConverter::convert(const AVFrame* in) {
  return run(const_cast<const uint8_t**>(in->extended_data), in->nb_samples);
}

// Null input tells swr_convert() to drain its buffer.
const AVFrame* SampleConverter::flush() { return run(nullptr, 0); }

}  // namespace lumt
