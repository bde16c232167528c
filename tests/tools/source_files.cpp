/*
 * Builds the tests' audio inputs on demand and hands out their paths. Each accessor gives made() a
 * file name and a recipe, and made() runs the recipe on the first request in the process, then
 * answers from its map. Recipes may ask for other sources, so one call can build a chain:
 * dtswav14le() needs dts_cd_core(), which needs wav51().
 */
#include "tools/source_files.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "tools/tool_harness.h"

namespace toolstest {
namespace {

// Created on the first call and kept until the process exits, so paths stay usable from one test
// to the next.
const TempDir& folder() {
  static TempDir dir;
  return dir;
}

// The file `name` in the shared folder, made by `make` the first time.
const std::string& made(const std::string& name, const std::function<void(const std::string&)>& make) {
  // Callers keep references into this map, which is sound because std::map never moves its entries
  // when others are added.
  static std::map<std::string, std::string> files;
  auto it = files.find(name);
  if (it != files.end()) return it->second;
  const std::string path = folder().path(name);
  make(path);
  return files.emplace(name, path).first->second;
}

}  // namespace

const SourceFiles& sources() {
  static SourceFiles files;
  return files;
}

const std::string& SourceFiles::cd_wav() const {
  return made("cd source.wav", [](const std::string& p) { make_tone_file(p, "stereo", 44100, 1.0, {"-c:a", "pcm_s16le"}); });
}

const std::string& SourceFiles::wav51() const {
  return made("surround 5.1.wav", [](const std::string& p) { make_tone_file(p, "5.1", 48000, 1.0, {"-c:a", "pcm_s24le"}); });
}

const std::string& SourceFiles::wav71() const {
  return made("surround 7.1.wav", [](const std::string& p) { make_tone_file(p, "7.1", 48000, 1.0, {"-c:a", "pcm_s24le"}); });
}

const std::string& SourceFiles::flac96() const {
  return made("hires.flac", [](const std::string& p) {
    make_tone_file(p, "stereo", 96000, 1.0, {"-c:a", "flac", "-sample_fmt", "s32"});
  });
}

const std::string& SourceFiles::noise16() const {
  return made("noise.wav", [](const std::string& p) {
    ffmpeg({"-f", "lavfi", "-i", "anoisesrc=d=2:c=pink:a=0.6:r=44100", "-ac", "2", "-c:a", "pcm_s16le", p});
  });
}

// 1234800 is 44100 x 2 x 14, the room that 14 bits in each CD sample give.
const std::string& SourceFiles::dts_cd_core() const {
  return made("cd core.dts", [this](const std::string& p) {
    ffmpeg({"-i", wav51(), "-ar", "44100", "-c:a", "dca", "-strict", "-2", "-b:a", "1234800", p});
  });
}

// 1411200 is 44100 x 2 x 16, the full CD rate.
const std::string& SourceFiles::dts_cd_core16() const {
  return made("cd core 16.dts", [this](const std::string& p) {
    ffmpeg({"-i", wav51(), "-ar", "44100", "-c:a", "dca", "-strict", "-2", "-b:a", "1411200", p});
  });
}

const std::string& SourceFiles::dtswav14le() const {
  return made("dts cd.wav", [this](const std::string& p) { pack_dts_into_wav(dts_cd_core(), p, true, true); });
}

}  // namespace toolstest
