#pragma once
// Stand-ins for the probe, converter and copier that admission uses, and a
// disc sandbox in a temporary folder.
#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "convert/conversion_target.h"
#include "core/encoding.h"
#include "core/file_ops.h"
#include "disc/admit_tracks.h"
#include "support/recording_work_panel.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace lum::disc_test {

// Reports planned for each path; an unknown path reads as nothing.
struct PlannedProbe : ITrackProbe {
  std::map<std::string, StreamInfo> infos;
  std::map<std::string, StreamInfo> dtswav;  // what Tranzcode finds, when it finds DTS
  std::vector<std::string> probed, dtswav_asked;
  std::function<void(const std::string&)> on_probe;  // for example press stop
  StreamInfo probe(IToolRunner&, const std::string& path) override {
    probed.push_back(path);
    if (on_probe) on_probe(path);
    auto it = infos.find(path);
    return it == infos.end() ? StreamInfo{} : it->second;
  }
  bool probe_dtswav(IToolRunner&, const std::string& path, StreamInfo& info) override {
    dtswav_asked.push_back(path);
    auto it = dtswav.find(path);
    if (it == dtswav.end()) return false;
    info.format = it->second.format;
    info.channels = it->second.channels;
    return true;
  }
};

// Writes "converted" into `folder` + "00" + extension, unless the source is
// listed as failing.
struct PlannedConverter : ITrackConverter {
  std::string folder;
  std::vector<std::string> failing;
  struct Call {
    std::string source;
    TargetId target;
    bool dtswav;
    long long rate;
    int channels;
    SoundType sound;
  };
  std::vector<Call> calls;
  std::function<void()> while_converting;  // for example press stop
  std::string convert(IToolRunner&, const DiscConversion& c) override {
    calls.push_back({c.source, c.target, c.is_dtswav, c.sample_rate_hz, c.channels, c.sound});
    if (while_converting) while_converting();
    for (const auto& f : failing)
      if (f == c.source) return {};
    std::string out = folder + "00." + conversion_target(c.target).extension;
    fs::write_file(out, "converted");
    fs::write_file(folder + "00 log.txt", "what an encoder says");
    return out;
  }
};

// Copies for real, or makes a sparse file of a planned size (to fill a disc
// without writing gigabytes), and fails from a given copy on.
struct PlannedCopier : IFileCopier {
  std::map<std::string, int64_t> sizes;  // source path -> size of its copy
  int64_t other_size = -1;               // of every other copy; -1: copied for real
  int fail_from = -1;                    // 0-based copy that fails first
  std::vector<std::string> copies;       // targets, in order
  bool copy(const std::string& from, const std::string& to) override {
    if (fail_from >= 0 && static_cast<int>(copies.size()) >= fail_from) {
      fs::write_file(to, "partial");
      copies.push_back(to);
      return false;
    }
    copies.push_back(to);
    auto it = sizes.find(from);
    if (it == sizes.end() && other_size < 0) return fs::copy_file(from, to);
    int fd = ::open(gbk_to_utf8(to).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    bool ok = ::ftruncate(fd, it == sizes.end() ? other_size : it->second) == 0;
    ::close(fd);
    return ok;
  }
};

inline StreamInfo info(const char* format, const char* channels, const char* kbps,
                       const char* khz, const char* bits = "16") {
  StreamInfo i;
  i.format = format;
  i.channels = channels;
  i.kbps = kbps;
  i.khz = khz;
  i.bits = bits;
  return i;
}

}  // namespace lum::disc_test
