#pragma once
// A still picture as PAL DVD video: 720 by 576, 25 frames a second, MPEG-2.
// A still needs no motion, so one closed group of pictures (an I frame and
// P frames that repeat it) is encoded once and written again and again for
// as long as the title plays; only the time code in each group's header is
// set anew. Groups of fewer frames, for the end of a title, are encoded once
// each as they are first needed.
#include <map>
#include <string>
#include <vector>

#include <QImage>

struct AVCodecParameters;
struct AVFormatContext;
struct AVStream;

namespace lumauth {

inline constexpr int kDvdWidth = 720;
inline constexpr int kDvdHeight = 576;
inline constexpr int kDvdFrameRate = 25;
inline constexpr int kFramesPerGroup = 15;  // the most a PAL DVD allows

class StillVideo {
 public:
  // `picture` is scaled to 720 by 576.
  explicit StillVideo(const QImage& picture);
  ~StillVideo();
  StillVideo(const StillVideo&) = delete;
  StillVideo& operator=(const StillVideo&) = delete;

  // The coded frames of a closed group of `frames` frames (1..15), starting
  // at frame `first_frame` of the title (its time code). Empty on failure.
  std::vector<std::string> group(int frames, long long first_frame);
  // The stream's parameters for a muxer (valid after a group was made).
  const AVCodecParameters* parameters() const { return parameters_; }
  std::string error() const { return error_; }

 private:
  std::vector<std::string> encode(int frames);

  QImage picture_;
  std::map<int, std::vector<std::string>> groups_;
  AVCodecParameters* parameters_ = nullptr;
  std::string error_;
};

// A stream of `parameters` (a StillVideo's) for FFmpeg's DVD muxer, with
// the DVD decoder's buffer and rate that the muxer schedules packs by. Null
// when out of memory.
AVStream* new_dvd_video_stream(AVFormatContext* oc, const AVCodecParameters* parameters);

// Sets the time code of the group-of-pictures header at the start of `coded`
// (the first frame of a group) to frame `frame` at 25 frames a second.
void set_group_time_code(std::string& coded, long long frame);

}  // namespace lumauth
