// WAV files whose headers declare what no real audio has, or more channels
// than the six speakers of a split: each is split, or refused at once with
// one line, and never crashes a tool or makes it grow without end.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tools/tool_harness.h"

namespace toolstest {
namespace {

void put16(std::string& s, uint32_t v) {
  s += char(v & 0xFF);
  s += char((v >> 8) & 0xFF);
}
void put32(std::string& s, uint32_t v) {
  put16(s, v & 0xFFFF);
  put16(s, v >> 16);
}
void put64(std::string& s, uint64_t v) {
  put32(s, uint32_t(v));
  put32(s, uint32_t(v >> 32));
}

struct WavSpec {
  int channels = 2;
  uint32_t rate = 48000;
  uint32_t mask = 0;  // 0: plain PCM header, no channel mask
  int frames = 4800;
  bool rf64 = false;
  uint64_t ds64_data_size = 0;  // RF64 only: the size its ds64 chunk declares
};

// 16-bit samples; every sample of channel c is (c + 1) * 1000, so a channel
// file shows which channel it was cut from.
std::string wav_bytes(const WavSpec& w) {
  const uint32_t block = uint32_t(w.channels) * 2;
  const uint32_t data = block * uint32_t(w.frames);
  std::string fmt;
  put16(fmt, w.mask ? 0xFFFE : 1);
  put16(fmt, uint32_t(w.channels));
  put32(fmt, w.rate);
  put32(fmt, w.rate * block);
  put16(fmt, block);
  put16(fmt, 16);
  if (w.mask) {
    put16(fmt, 22);
    put16(fmt, 16);
    put32(fmt, w.mask);
    // KSDATAFORMAT_SUBTYPE_PCM
    fmt += std::string("\x01\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 16);
  }
  std::string s = w.rf64 ? "RF64" : "RIFF";
  put32(s, w.rf64 ? 0xFFFFFFFFu : uint32_t(4 + 8 + fmt.size() + 8 + data));
  s += "WAVE";
  if (w.rf64) {
    s += "ds64";
    put32(s, 28);
    put64(s, 0);
    put64(s, w.ds64_data_size);
    put64(s, 0);
    put32(s, 0);
  }
  s += "fmt ";
  put32(s, uint32_t(fmt.size()));
  s += fmt;
  s += "data";
  put32(s, w.rf64 ? 0xFFFFFFFFu : data);
  for (int f = 0; f < w.frames; ++f)
    for (int c = 0; c < w.channels; ++c) put16(s, uint32_t((c + 1) * 1000));
  return s;
}

TEST(ToolsOddWav, ManyChannelsSplitIntoOneNamedFileEach) {
  constexpr uint32_t k71PlusBackCentre = 0x63F | 0x100;
  struct Case {
    const char* name;
    WavSpec wav;
    std::vector<std::string> eac3to_names;  // in channel order
  };
  const std::vector<Case> cases = {
      {"nine with a mask", {9, 48000, k71PlusBackCentre},
       {"L", "R", "C", "LFE", "BL", "BR", "BC", "SL", "SR"}},
      {"ten without a mask", {10, 48000, 0},
       {"CH1", "CH2", "CH3", "CH4", "CH5", "CH6", "CH7", "CH8", "CH9", "CH10"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string in = dir.path("many.wav");
    write_file(in, wav_bytes(c.wav));

    RunResult r = run_tool("eac3to.exe", {in, dir.path("o.wavs")}, 60);
    ASSERT_EQ(r.exit_code, 0) << r.output;
    for (size_t ch = 0; ch < c.eac3to_names.size(); ++ch) {
      const std::string file = dir.path("o." + c.eac3to_names[ch] + ".wav");
      int channels = 0;
      const std::vector<int32_t> s = decode(file, &channels);
      ASSERT_EQ(channels, 1) << file;
      ASSERT_EQ(s.size(), size_t(c.wav.frames)) << file;
      // decode() gives 32-bit samples: 16-bit values arrive shifted left.
      EXPECT_EQ(s[100] >> 16, int32_t((ch + 1) * 1000)) << file;
    }

    // Tranzcode names the six speakers its own way and the rest alike.
    r = run_tool("tranzcode.exe", {in, dir.path("t.wav")}, 60);
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const std::string last = c.eac3to_names.back();
    EXPECT_GT(file_size(dir.path("t-" + last + ".wav")), 44) << last;
    EXPECT_GT(file_size(dir.path("t-FL.wav")) + file_size(dir.path("t-CH1.wav")), 44);
  }
}

TEST(ToolsOddWav, HeadersNoAudioHasAreRefusedAtOnce) {
  struct Case {
    const char* name;
    WavSpec wav;
    const char* says;
  };
  const Case cases[] = {
      {"1 Hz", {2, 1, 0, 9000}, "sample rate"},
      {"3 Hz", {2, 3, 0, 9000}, "sample rate"},
      {"7999 Hz", {2, 7999, 0, 9000}, "sample rate"},
      {"0xFFFFFFFF Hz", {2, 0xFFFFFFFFu, 0, 900}, "sample rate"},
      {"400 kHz", {2, 400000, 0, 900}, "sample rate"},
      {"ds64 near 2^64", {2, 48000, 0, 4800, true, 0xFFFFFFFFFFFFFF00ull}, "truncated"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string in = dir.path("odd.wav");
    write_file(in, wav_bytes(c.wav));
    const std::vector<std::vector<std::string>> lines = {
        {"eac3to.exe", in},
        {"eac3to.exe", in, dir.path("o.wav"), "-resampleTo96000"},
        {"eac3to.exe", in, dir.path("o.wavs")},
        {"tranzcode.exe", in, "/im"},
        {"tranzcode.exe", in, dir.path("o.wav"), "/mch"},
        {"mac.exe", in, dir.path("o.ape"), "-c3000"},
    };
    for (const auto& line : lines) {
      SCOPED_TRACE(line[0] + " " + line.back());
      RunResult r = run_tool(line[0], {line.begin() + 1, line.end()}, 20);
      EXPECT_FALSE(r.timed_out);
      EXPECT_FALSE(r.crashed);
      EXPECT_EQ(r.exit_code, 1) << r.output;
      EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
      EXPECT_FALSE(file_exists(dir.path("o.wav")) || file_exists(dir.path("o.ape")));
    }
  }
}

TEST(ToolsOddWav, RatesAtTheLimitsAreAccepted) {
  for (uint32_t rate : {8000u, 384000u}) {
    TempDir dir;
    const std::string in = dir.path("edge.wav");
    write_file(in, wav_bytes({2, rate, 0, int(rate / 10)}));
    RunResult r = run_tool("eac3to.exe", {in, dir.path("o.flac")}, 60);
    EXPECT_EQ(r.exit_code, 0) << rate << ": " << r.output;
  }
}

}  // namespace
}  // namespace toolstest
