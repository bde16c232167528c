#pragma once
// One row of a conversion run as a job of the pool: its chain (probe,
// pre-step, the target's encoder steps, judging the output) runs in order
// with the job's own runner; what the user sees of it goes through
// IRowView, which the run carries to the interface thread.
#include <string>

#include "convert/conversion_target.h"
#include "convert/i_surcode_encoder.h"
#include "convert/music_sources.h"
#include "core/i_tool_runner.h"
#include "core/outcome.h"
#include "probe/stream_info.h"

namespace lum {

// What a row's job is handed when the row goes into work.
struct RowWork {
  int row;
  std::string path, title, output;
  std::string format_column;  // the row's format column as it was then
  std::string temp_wav;       // the pre-steps' temporary file, by the job's place
};

class IRowView {
 public:
  virtual ~IRowView() = default;
  // The probe's fields into the row's stream columns.
  virtual void show_stream(int row, const StreamInfo& info) = 0;
  // Tranzcode's format and channels, for a DTSWAV source.
  virtual void show_dtswav(int row, const StreamInfo& info) = 0;
  virtual void say(int row, const std::string& text) = 0;
};

// What every row of one run shares.
struct ConversionRowContext {
  const ConversionTarget& target;
  const std::string& tools;   // the tools folder
  const std::string& folder;  // the target folder
  ISurCodeEncoder& surcode;
  const MusicSources& sources;
  IRowView& view;
};

// Converts the row: done, failed, or stopped (停止 ending its tool, or the
// SurCode application giving up), which leaves nothing of its output.
Outcome convert_row(IToolRunner& runner, const RowWork& work, const ConversionRowContext& t);

}  // namespace lum
