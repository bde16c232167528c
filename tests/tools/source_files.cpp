#include "tools/source_files.h"

#include <gtest/gtest.h>

#include "tools/tool_harness.h"

namespace toolstest {

const SourceFiles& sources() {
  static TempDir dir;
  static SourceFiles files = [] {
    SourceFiles f;
    f.dir = dir.dir();
    f.cd_wav = dir.path("cd source.wav");
    make_tone_file(f.cd_wav, "stereo", 44100, 1.0, {"-c:a", "pcm_s16le"});
    f.wav51 = dir.path("surround 5.1.wav");
    make_tone_file(f.wav51, "5.1", 48000, 1.0, {"-c:a", "pcm_s24le"});
    f.wav71 = dir.path("surround 7.1.wav");
    make_tone_file(f.wav71, "7.1", 48000, 1.0, {"-c:a", "pcm_s24le"});
    f.flac96 = dir.path("hires.flac");
    make_tone_file(f.flac96, "stereo", 96000, 1.0, {"-c:a", "flac", "-sample_fmt", "s32"});
    f.noise16 = dir.path("noise.wav");
    ffmpeg({"-f", "lavfi", "-i", "anoisesrc=d=2:c=pink:a=0.6:r=44100", "-f", "lavfi", "-i",
            "sine=f=500:d=2:sample_rate=44100", "-filter_complex", "[0][1]join=inputs=2:channel_layout=stereo[a]",
            "-map", "[a]", "-c:a", "pcm_s16le", f.noise16});
    f.dts_cd_core = dir.path("cd core.dts");
    ffmpeg({"-i", f.wav51, "-ar", "44100", "-c:a", "dca", "-strict", "-2", "-b:a", "1234800", f.dts_cd_core});
    f.dts_cd_core16 = dir.path("cd core 16.dts");
    ffmpeg({"-i", f.wav51, "-ar", "44100", "-c:a", "dca", "-strict", "-2", "-b:a", "1411200", f.dts_cd_core16});
    f.dtswav14le = dir.path("dts cd.wav");
    pack_dts_into_wav(f.dts_cd_core, f.dtswav14le, true, true);
    return f;
  }();
  return files;
}

}  // namespace toolstest
