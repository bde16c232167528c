/*
 * Carries audio from a source through conversion to a sink. The first frame fixes the source
 * format, from which the factory makes the sink, and the sink's input format in turn sets the
 * converter's target. When the source ends, the stages are emptied in the order the audio passes
 * them, and then the sink is finished.
 */
#include "common/pipeline.h"

#include <optional>

#include "common/channel_text.h"
#include "common/phase_shifter.h"
#include "common/progress_report.h"
#include "common/sample_converter.h"
#include "common/tool_failure.h"

namespace lumt {

void run_pipeline(AudioSource& source, const MixOptions& mix, const SinkFactory& make_sink) {
  FrameHolder frame = new_frame();
  // Read before the sink is made, so a source without audio fails without the factory being
  // called.
  if (!source.read(frame.get())) fail("no audio in input");

  AVChannelLayout layout = ordered_layout(frame->ch_layout);
  SourceFormat src{AudioFormat(layout, frame->sample_rate, AVSampleFormat(frame->format)), source.source_bits(),
                   source.source_seconds()};
  av_channel_layout_uninit(&layout);
  std::unique_ptr<AudioSink> sink = make_sink(src);
  const AudioFormat& target = sink->input_format();
  std::vector<double> matrix = mix_matrix(src.format.layout, target.layout, mix);

  // With a phase shift the surrounds go through our float filter first.
  std::optional<SampleConverter> to_float;
  std::optional<PhaseShifter> shifter;
  AudioFormat convert_from = src.format;
  // Mono and stereo sources skip the filter.
  if (mix.phase_shift && (mix.to_dpl || mix.to_stereo) && src.format.layout.nb_channels > 2) {
    AudioFormat flt(src.format.layout, src.format.sample_rate, AV_SAMPLE_FMT_FLTP);
    to_float.emplace(src.format, flt);
    shifter.emplace(src.format.layout);
    convert_from = flt;
  }
  SampleConverter converter(convert_from, target, matrix);
  ProgressReport progress(src.seconds * src.format.sample_rate);
  double samples_read = 0;

  auto push = [&](const AVFrame* f) {
    if (shifter) f = shifter->process(to_float->convert(f));
    sink->write(converter.convert(f));
  };
  // The first frame is already loaded, so the body runs before the next read.
  do {
    if (frame->sample_rate != src.format.sample_rate || frame->format != src.format.sample_format ||
        frame->ch_layout.nb_channels != src.format.layout.nb_channels)
      fail("the audio format changes inside the stream");
    push(frame.get());
    samples_read += frame->nb_samples;
    progress.advance(samples_read);
    av_frame_unref(frame.get());
  } while (source.read(frame.get()));

  // The float converter's remainder must enter the shifter before the shifter is flushed, or the
  // last samples would come out of order.
  if (shifter) {
    const AVFrame* rest = to_float->flush();
    if (rest->nb_samples) sink->write(converter.convert(shifter->process(rest)));
    sink->write(converter.convert(shifter->flush()));
  }
  // The converter may need several calls to empty; a frame without samples marks the end.
  for (;;) {
    const AVFrame* tail = converter.flush();
    if (tail->nb_samples <= 0) break;
    sink->write(tail);
  }
  sink->finish();
  progress.finish();
}

}  // namespace lumt
