/*
 * Runs the tools under test and prepares and reads back the files their tests need. run() is the
 * base: run_tool() and ffmpeg() build an argument list and pass it on, and make_tone_file() has
 * ffmpeg encode one sine per channel. decode() turns a file back into interleaved samples, in
 * which dominant_tone() finds the strongest of those sines, so a test can tell whether the
 * channels kept their order. Some helpers use fatal assertions, which leave only the helper, so
 * the calling test goes on unless it checks for itself.
 */
#include "support/build_tree.h"
#include "tools/tool_harness.h"

#include "core/progress_lines.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}

// POSIX leaves this declaration to the program; run() passes it on so that the child gets the
// test's environment, including changes made with setenv().
extern char** environ;

namespace toolstest {

// Indexed by channel, with eight entries for 7.1, the largest layout make_tone_file() knows. The
// values must differ, or dominant_tone() could not tell two channels apart.
const std::vector<int> kToneHz = {300, 400, 500, 80, 700, 900, 1100, 1300};

// Reads the child's output through a pipe until it closes or the time is up, then reaps the child.
// If no child could be started, exit_code keeps its default of -1.
RunResult run(const std::vector<std::string>& argv, int seconds) {
  RunResult result;
  int pipefd[2];
  if (pipe(pipefd) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Both streams share one pipe, so their text arrives in the order in which the child wrote it.
  posix_spawn_file_actions_adddup2(&actions, pipefd[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipefd[1], 2);
  posix_spawn_file_actions_addclose(&actions, pipefd[0]);
  // A tool that reads its standard input meets the end of file at once instead of waiting for a
  // terminal.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  std::vector<char*> args;
  // The pointers lead into the strings of `argv`, which must stay unchanged until the spawn has
  // returned.
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held this write end open, read() would never report the end of the output.
  close(pipefd[1]);
  if (rc != 0) {
    close(pipefd[0]);
    result.output = "cannot start " + argv[0];
    return result;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  char buf[4096];
  lum::ProgressLineFilter progress_lines;
  for (;;) {
    // Worked out anew each round from one fixed deadline, so a child that keeps writing gains no
    // time.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      kill(pid, SIGKILL);
      result.timed_out = true;
      break;
    }
    pollfd p{pipefd[0], POLLIN, 0};
    // Waits a second at most, which also keeps the value within an int. A timeout or an
    // interrupted poll simply starts the next round.
    int n = poll(&p, 1, int(std::min<long long>(left.count(), 1000)));
    if (n > 0) {
      ssize_t got = read(pipefd[0], buf, sizeof buf);
      // Zero means that every write end is closed, normally because the child has ended.
      if (got <= 0) break;
      // As the program's runner does: progress lines are told apart.
      progress_lines.feed(buf, size_t(got), &result.output,
                          [&](int percent) { result.progress.push_back(percent); });
    }
  }
  // Reached from both ways out of the loop, so the filter is finished after a time limit too.
  progress_lines.finish(&result.output);
  close(pipefd[0]);
  int status = 0;
  // Collects the child in every case; without it a killed child would stay behind as a zombie.
  waitpid(pid, &status, 0);
  // The kill at the time limit also ends the child by a signal, so `timed_out` keeps it from being
  // counted as a crash.
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  else if (WIFSIGNALED(status) && !result.timed_out) result.crashed = true;
  return result;
}

std::string tool(const std::string& name) { return lum::testing::tools_dir() + "/" + name; }

RunResult run_tool(const std::string& name, const std::vector<std::string>& args, int seconds) {
  std::vector<std::string> argv{tool(name)};
  argv.insert(argv.end(), args.begin(), args.end());
  return run(argv, seconds);
}

static std::string find_program(const std::string& name) {
  for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
    std::string p = std::string(dir) + "/" + name;
    if (access(p.c_str(), X_OK) == 0) return p;
  }
  // The bare name is a path relative to the current folder for run(), since posix_spawn does not
  // search PATH.
  return name;
}

void ffmpeg(const std::vector<std::string>& args) {
  // `-y` lets a fixture be written over an existing file without a question.
  std::vector<std::string> argv{find_program("ffmpeg"), "-nostdin", "-v", "error", "-y"};
  argv.insert(argv.end(), args.begin(), args.end());
  RunResult r = run(argv);
  ASSERT_EQ(r.exit_code, 0) << r.output;
}

void make_tone_file(const std::string& path, const std::string& layout, int rate, double seconds,
                    const std::vector<std::string>& codec_args) {
  // Channel counts of the FFmpeg layout names the tests use.
  static const std::vector<std::pair<std::string, int>> kCounts = {
      {"mono", 1}, {"stereo", 2}, {"2.1", 3}, {"quad", 4}, {"5.0", 5}, {"5.1", 6}, {"6.1", 7}, {"7.1", 8}};
  // Stays zero for a layout missing from the table, which the assertion below turns into a
  // failure.
  int channels = 0;
  for (const auto& [name, n] : kCounts)
    if (name == layout) channels = n;
  ASSERT_GT(channels, 0) << layout;
  // One expression per channel, in the layout's own order.
  std::ostringstream expr;
  // For "stereo" this gives 0.25*sin(2*PI*300*t)|0.25*sin(2*PI*400*t): a quarter of full scale,
  // with a bar between channels.
  for (int i = 0; i < channels; ++i) expr << (i ? "|" : "") << "0.25*sin(2*PI*" << kToneHz[size_t(i)] << "*t)";
  std::ostringstream src;
  src << "aevalsrc=" << expr.str() << ":c=" << layout << ":s=" << rate << ":d=" << seconds;
  std::vector<std::string> args{"-f", "lavfi", "-i", src.str()};
  args.insert(args.end(), codec_args.begin(), codec_args.end());
  args.push_back(path);
  ffmpeg(args);
}

static std::string trim(std::string s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  return s;
}

// Decoding happens in-process with FFmpeg's libraries: quicker than the
// command-line tools and independent of the code under test.
std::vector<int32_t> decode(const std::string& path, int* channels, int* rate, const std::string& raw_input_format) {
  std::vector<int32_t> out;
  AVFormatContext* fmt = nullptr;
  AVDictionary* opts = nullptr;
  // While this is null, FFmpeg works out the format from the file itself.
  const AVInputFormat* forced = nullptr;
  if (!raw_input_format.empty()) {
    // "format rate layout", e.g. "s24be 48000 5.1"
    std::istringstream ss(raw_input_format);
    std::string f, r, l;
    ss >> f >> r >> l;
    forced = av_find_input_format(f.c_str());
    av_dict_set(&opts, "sample_rate", r.c_str(), 0);
    av_dict_set(&opts, "ch_layout", l.c_str(), 0);
  }
  int ret = avformat_open_input(&fmt, path.c_str(), forced, &opts);
  // The call above leaves in the dictionary the options it did not use, so it has to be freed on
  // success and on failure.
  av_dict_free(&opts);
  EXPECT_GE(ret, 0) << path;
  // A failed open has already freed the context, so there is nothing to release here.
  if (ret < 0) return out;
  avformat_find_stream_info(fmt, nullptr);
  const int idx = av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  // Without an audio stream `idx` is negative and `codec` stays null; so does `dec`, and the test
  // below stops before it uses `idx`.
  const AVCodec* codec = idx >= 0 ? avcodec_find_decoder(fmt->streams[idx]->codecpar->codec_id) : nullptr;
  AVCodecContext* dec = codec ? avcodec_alloc_context3(codec) : nullptr;
  if (!dec || avcodec_parameters_to_context(dec, fmt->streams[idx]->codecpar) < 0 || avcodec_open2(dec, codec, nullptr) < 0) {
    ADD_FAILURE() << "cannot decode " << path;
    avcodec_free_context(&dec);
    avformat_close_input(&fmt);
    return out;
  }
  AVPacket* pkt = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  SwrContext* swr = nullptr;
  // Appends one frame to `out`. The converter is set up from the first frame and keeps its layout
  // and rate, so it changes only the sample format and interleaves planar channels.
  auto take = [&](AVFrame* f) {
    if (!swr) {
      swr_alloc_set_opts2(&swr, &f->ch_layout, AV_SAMPLE_FMT_S32, f->sample_rate, &f->ch_layout,
                          AVSampleFormat(f->format), f->sample_rate, 0, nullptr);
      swr_init(swr);
      if (channels) *channels = f->ch_layout.nb_channels;
      if (rate) *rate = f->sample_rate;
    }
    const size_t at = out.size();
    out.resize(at + size_t(f->nb_samples) * size_t(f->ch_layout.nb_channels));
    // Taken after the resize, which may move the buffer.
    uint8_t* dst = reinterpret_cast<uint8_t*>(out.data() + at);
    swr_convert(swr, &dst, f->nb_samples, const_cast<const uint8_t**>(f->extended_data), f->nb_samples);
  };
  auto drain = [&] {
    while (avcodec_receive_frame(dec, frame) >= 0) {
      take(frame);
      av_frame_unref(frame);
    }
  };
  while (av_read_frame(fmt, pkt) >= 0) {
    // Drained after each packet, because one packet can yield several frames and a full decoder
    // accepts no more input.
    if (pkt->stream_index == idx && avcodec_send_packet(dec, pkt) >= 0) drain();
    av_packet_unref(pkt);
  }
  // A null packet tells the decoder that the input is over, and it then gives out the frames it
  // was holding back.
  avcodec_send_packet(dec, nullptr);
  drain();
  swr_free(&swr);
  av_frame_free(&frame);
  av_packet_free(&pkt);
  avcodec_free_context(&dec);
  avformat_close_input(&fmt);
  return out;
}

// Measures the power of each kToneHz entry in one channel and returns the strongest. `channels`
// must not be zero, since it divides the sample count.
int dominant_tone(const std::vector<int32_t>& samples, int channels, int ch, int rate) {
  // Starts below any power, so the first tone always replaces it. A silent or empty channel
  // therefore returns 300, because later zeros are not greater.
  double best = -1;
  int best_hz = 0;
  const size_t frames = samples.size() / size_t(channels);
  for (int hz : kToneHz) {
    // Goertzel over the whole channel.
    const double w = 2 * M_PI * hz / rate, coeff = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (size_t i = 0; i < frames; ++i) {
      // Dividing by 2^31 brings the 32-bit samples into the range -1 to 1.
      const double s0 = samples[i * size_t(channels) + size_t(ch)] / 2147483648.0 + coeff * s1 - s2;
      s2 = s1;
      s1 = s0;
    }
    // The squared magnitude follows from the last two states alone, without a complex number.
    const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    if (power > best) {
      best = power;
      best_hz = hz;
    }
  }
  return best_hz;
}

// Cuts the text at commas and sorts the pieces by the unit they contain. "WAV, 2.0 channels,
// 0:00:01, 16 bits" becomes wav, 2.0channels, 0:00:01 and 16bits, giving format "wav", channels
// "2.0", duration "0:00:01" and bits "16".
Report parse_report(const std::string& text) {
  std::string t;
  for (char c : text)
    if (c != ' ') t += char(std::tolower(static_cast<unsigned char>(c)));
  std::vector<std::string> pieces;
  std::string cur;
  for (char c : t) {
    if (c == ',') {
      pieces.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  // The last piece has no comma after it. Adding it here also means that pieces[0] exists for an
  // empty text.
  pieces.push_back(cur);
  Report r;
  std::string first = pieces[0];
  auto letter = std::find_if(first.begin(), first.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  // Drops what stands before the first letter, so "1:ac3" becomes "ac3"; a piece without letters
  // ends up empty.
  first.erase(first.begin(), letter);
  r.format = first.substr(0, first.find('('));
  auto before = [](const std::string& p, const std::string& key) { return p.substr(0, p.find(key)); };
  for (size_t i = 1; i < pieces.size(); ++i) {
    const std::string& p = pieces[i];
    // The order of the tests matters: a piece with "channels" is not taken for a duration even if
    // it has a colon. When several pieces match the same field, the last one stays.
    if (p.find("channels") != std::string::npos) r.channels = before(p, "channels");
    else if (p.find(':') != std::string::npos) r.duration = p, ++r.colon_pieces;
    else if (p.find("bits") != std::string::npos) r.bits = before(p, "bits");
    else if (p.find("kbps") != std::string::npos) r.kbps = before(p, "kbps");
    else if (p.find("khz") != std::string::npos) r.khz = trim(before(p, "khz"));
  }
  return r;
}

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "lumt-XXXXXX").string();
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  // mkdtemp() replaces the X's in place, so it needs a writable buffer ending in a null byte.
  buf.push_back('\0');
  dir_ = mkdtemp(buf.data());
}

TempDir::~TempDir() {
  std::error_code ec;
  // This overload reports errors through `ec` instead of throwing, which a destructor must not do.
  std::filesystem::remove_all(dir_, ec);
}

bool file_exists(const std::string& path) { return std::filesystem::exists(path); }

long long file_size(const std::string& path) {
  std::error_code ec;
  auto n = std::filesystem::file_size(path, ec);
  // -1 sets a file that cannot be measured apart from an empty one, whose size is 0.
  return ec ? -1 : (long long)n;
}

std::string read_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  // A file that cannot be opened reads as an empty string, just like an empty file.
  return std::string(std::istreambuf_iterator<char>(f), {});
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary);
  f.write(bytes.data(), std::streamsize(bytes.size()));
}

void pack_dts_into_wav(const std::string& dts_path, const std::string& wav_path, bool fourteen_bit,
                       bool little_endian) {
  const std::string dts = read_file(dts_path);
  std::string data;
  auto put_word = [&](uint16_t w) {
    if (little_endian) {
      data += char(w & 0xFF);
      data += char(w >> 8);
    } else {
      data += char(w >> 8);
      data += char(w & 0xFF);
    }
  };
  size_t pos = 0;
  // The frame size lies in bytes 5 to 7, so at least eight bytes must be left.
  while (pos + 8 <= dts.size()) {
    const auto* p = reinterpret_cast<const unsigned char*>(dts.data() + pos);
    // The header stores the frame size less one in 14 bits: two from byte 5, eight from byte 6 and
    // four from byte 7. With 0, 0x3E and 0xD this is 0x3ED, or 1005, so the frame has 1006 bytes.
    const size_t frame = (((p[5] & 3u) << 12) | (unsigned(p[6]) << 4) | (p[7] >> 4)) + 1;
    ASSERT_TRUE(p[0] == 0x7F && p[1] == 0xFE) << "no DTS frame at " << pos;
    // A last frame cut short by the end of the file is packed as far as it goes.
    const size_t end = std::min(dts.size(), pos + frame);
    if (!fourteen_bit) {
      for (size_t i = pos; i + 1 < end; i += 2)
        put_word(uint16_t((uint8_t(dts[i]) << 8) | uint8_t(dts[i + 1])));
    } else {
      // 14 payload bits per word, sign-extended into the top two bits.
      uint32_t acc = 0;
      // The bit count starts again with each frame, so every frame begins on a word of its own.
      int have = 0;
      for (size_t i = pos; i < end; ++i) {
        acc = (acc << 8) | uint8_t(dts[i]);
        have += 8;
        while (have >= 14) {
          uint16_t v = uint16_t((acc >> (have - 14)) & 0x3FFF);
          have -= 14;
          // Bit 13 is the sign of a 14-bit value: 0x2800 becomes 0xE800, while 0x1FFF stays as it
          // is.
          if (v & 0x2000) v |= 0xC000;
          put_word(v);
        }
      }
      if (have > 0) put_word(uint16_t((acc << (14 - have)) & 0x3FFF));
    }
    pos = end;
  }
  while (data.size() % 4) data += '\0';
  auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto le16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  // The RIFF size counts all that follows it: 4 bytes for "WAVE", 24 for the format chunk, 8 for
  // the data header, and the data. Two channels of 16 bits make 4 bytes per frame, hence 44100 * 4
  // bytes per second.
  std::string wav = "RIFF" + le32(uint32_t(36 + data.size())) + "WAVEfmt " + le32(16) + le16(1) + le16(2) +
                    le32(44100) + le32(44100 * 4) + le16(4) + le16(16) + "data" + le32(uint32_t(data.size())) + data;
  write_file(wav_path, wav);
}

}  // namespace toolstest
