#pragma once
// The probe, converter and copier that admission uses in the program: the
// console tools, SurCode MLP and the file system.
#include <string>
#include <utility>

#include "convert/i_surcode_encoder.h"
#include "core/i_tool_runner.h"
#include "core/work_paths.h"
#include "disc/i_file_copier.h"
#include "disc/i_track_converter.h"
#include "disc/i_track_probe.h"

namespace lum {

class ToolTrackProbe : public ITrackProbe {
 public:
  explicit ToolTrackProbe(std::string tools_folder) : tools_folder_(std::move(tools_folder)) {}
  StreamInfo probe(IToolRunner& runner, const std::string& path) override;
  bool probe_dtswav(IToolRunner& runner, const std::string& path, StreamInfo& info) override;

 private:
  std::string tools_folder_;
};

class ToolTrackConverter : public ITrackConverter {
 public:
  ToolTrackConverter(ISurCodeEncoder& surcode, const WorkPaths& paths)
      : surcode_(surcode), paths_(paths) {}
  std::string convert(IToolRunner& runner, const DiscConversion& conversion) override;

 private:
  ISurCodeEncoder& surcode_;
  const WorkPaths& paths_;
};

class FileSystemCopier : public IFileCopier {
 public:
  bool copy(const std::string& from, const std::string& to) override;
};

}  // namespace lum
