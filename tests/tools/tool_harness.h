#pragma once
// Helpers for the console-tool tests: running a tool, making fixtures with
// the ffmpeg program, and reading back decoded samples.
#include <map>
#include <string>
#include <vector>

namespace toolstest {

struct RunResult {
  int exit_code = -1;   // -1 when killed by a signal or the time limit
  bool timed_out = false;
  bool crashed = false;  // ended by a signal other than our time-limit kill
  std::string output;    // stdout and stderr together, without progress lines
  std::vector<int> progress;  // the per cents of the progress lines, in order
};

// Runs `argv` (argv[0] is a path) without a shell, with a time limit.
RunResult run(const std::vector<std::string>& argv, int seconds = 120);

// A built tool of ours: "eac3to.exe", "tranzcode.exe", ...
std::string tool(const std::string& name);
RunResult run_tool(const std::string& name, const std::vector<std::string>& args, int seconds = 120);

// Runs the ffmpeg program with `args` (after "-v error -y"); asserts success.
void ffmpeg(const std::vector<std::string>& args);

// A test signal with a different sine per channel, so that channel order can
// be checked: kToneHz in the channel order of the layout given (FFmpeg
// layout names: "stereo", "5.1", "7.1"...). The fourth tone is low, since
// that channel is the LFE of 5.1 and 7.1.
extern const std::vector<int> kToneHz;
void make_tone_file(const std::string& path, const std::string& layout, int rate, double seconds,
                    const std::vector<std::string>& codec_args);

// Decodes any file to interleaved 32-bit samples (channel order as FFmpeg
// reports it); fills channels and rate. A headerless file needs
// `raw_input_format` as "format rate layout", e.g. "s16be 44100 stereo".
std::vector<int32_t> decode(const std::string& path, int* channels = nullptr, int* rate = nullptr,
                            const std::string& raw_input_format = "");

// The kToneHz frequency that dominates channel `ch` of interleaved samples.
int dominant_tone(const std::vector<int32_t>& samples, int channels, int ch, int rate);

// The stream record the program's probe would make of a report.
struct Report {
  std::string format, channels, duration, bits, kbps, khz;
  int colon_pieces = 0;
};
Report parse_report(const std::string& text);

// A fresh temporary folder, removed with its content at destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
};

bool file_exists(const std::string& path);
long long file_size(const std::string& path);
std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& bytes);

// Packs a big-endian DTS core stream into 14-bit words in a 16-bit stereo
// 44.1 kHz WAV (the DTS music-CD form); `little_endian` picks word order.
void pack_dts_into_wav(const std::string& dts_path, const std::string& wav_path, bool fourteen_bit,
                       bool little_endian);

}  // namespace toolstest
