// Writes the inputs the seed corpus is made from: short WAV files (our own
// writer, in the forms the tools meet), packed settings records and file
// names. The console tools then turn the WAVs into every other form and into
// reports (make_seeds.sh).
//   make_seeds media FOLDER               tone WAVs
//   make_seeds dtswav IN.dts OUT.wav BE   a DTS stream packed as CD audio
//   make_seeds records FOLDER             packed records
//   make_seeds names FOLDER               file names
//   make_seeds projects FOLDER            disc projects of both families
//   make_seeds designs FOLDER             design files
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/encoding.h"
#include "core/packed_record.h"
#include "designer/design_cipher.h"
#include "designer/design_file.h"
#include "designer/design_label.h"
#include "project/project_format.h"
#include "project/project_templates.h"

namespace {

void put(std::string& s, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s += char((v >> (8 * i)) & 0xFF);
}

void save(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// `frames` of a different tone per channel; a mask makes it an extensible WAV.
std::string tone_wav(int channels, int rate, int bits, uint32_t mask, int frames, bool rf64 = false) {
  const int bytes = bits / 8, block = channels * bytes;
  const uint64_t data = uint64_t(block) * uint64_t(frames);
  std::string fmt;
  put(fmt, mask ? 0xFFFE : 1, 2);
  put(fmt, uint64_t(channels), 2);
  put(fmt, uint64_t(rate), 4);
  put(fmt, uint64_t(rate) * uint64_t(block), 4);
  put(fmt, uint64_t(block), 2);
  put(fmt, uint64_t(bits), 2);
  if (mask) {
    put(fmt, 22, 2);
    put(fmt, uint64_t(bits), 2);
    put(fmt, mask, 4);
    fmt += std::string("\x01\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 16);
  }
  std::string s = rf64 ? "RF64" : "RIFF";
  put(s, rf64 ? 0xFFFFFFFFu : 4 + 8 + fmt.size() + 8 + data, 4);
  s += "WAVE";
  if (rf64) {
    s += "ds64";
    put(s, 28, 4);
    put(s, 4 + 8 + 36 + 8 + fmt.size() + 8 + data, 8);
    put(s, data, 8);
    put(s, uint64_t(frames), 8);
    put(s, 0, 4);
  }
  s += "fmt ";
  put(s, fmt.size(), 4);
  s += fmt;
  s += "data";
  put(s, rf64 ? 0xFFFFFFFFu : data, 4);
  const double scale = bits == 16 ? 12000 : 3000000;
  for (int f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c)
      put(s, uint64_t(int64_t(scale * std::sin(2 * M_PI * (300 + 100 * c) * f / rate))), bytes);
  return s;
}

void media(const std::string& dir) {
  save(dir + "/cd.wav", tone_wav(2, 44100, 16, 0, 4410));
  save(dir + "/six.wav", tone_wav(6, 48000, 24, 0x60F, 4800));
  save(dir + "/eight.wav", tone_wav(8, 96000, 24, 0x63F, 2400));
  save(dir + "/mono.wav", tone_wav(1, 8000, 16, 0, 800));
  save(dir + "/rf64.wav", tone_wav(2, 48000, 16, 0, 960, true));
}

// CD players read a DTS music disc as 16-bit stereo PCM: the stream's bytes
// are the samples, in either byte order.
void dtswav(const std::string& in, const std::string& out, bool big_endian) {
  std::ifstream f(in, std::ios::binary);
  std::string dts((std::istreambuf_iterator<char>(f)), {});
  while (dts.size() % 4) dts += '\0';
  if (!big_endian)
    for (size_t i = 0; i + 1 < dts.size(); i += 2) std::swap(dts[i], dts[i + 1]);
  std::string s = "RIFF";
  put(s, 36 + dts.size(), 4);
  s += "WAVEfmt ";
  put(s, 16, 4), put(s, 1, 2), put(s, 2, 2), put(s, 44100, 4), put(s, 44100 * 4, 4), put(s, 4, 2), put(s, 16, 2);
  s += "data";
  put(s, dts.size(), 4);
  save(out, s + dts);
}

void records(const std::string& dir) {
  const std::vector<std::string> roots = {"/home/u/Lumarest/", lum::G("/home/u/音乐 输出/"), "", std::string(300, 'x')};
  for (size_t i = 0; i < roots.size(); ++i) save(dir + "/settings" + std::to_string(i), lum::pack_record(roots[i]));
}

void names(const std::string& dir) {
  const std::vector<std::string> list = {
      "01 - love story", "03.我的歌", "１２ ＡＢＣ", "國語歌曲", "2010", "a|b\\c:d?e*f<g>h\"i",
      "abcdefghijklmnop\xFD  an", "  spaced  ", "x", "\xE4\xB8", "歌.flac.wav"};
  for (size_t i = 0; i < list.size(); ++i) save(dir + "/name" + std::to_string(i), list[i]);
}

// The templates the disc maker fills, of both families.
void projects(const std::string& dir) {
  int n = 0;
  for (int tracks : {1, 3, 17}) {
    for (bool dal : {true, false}) {
      lum::ProjectFile p = dal ? lum::dal_template(tracks) : lum::wld_template(tracks);
      save(dir + "/template" + std::to_string(++n), lum::write_project(p));
    }
  }
}

void designs(const std::string& dir) {
  lum::DesignLabel album = lum::initial_album_label(), track = lum::initial_track_label();
  save(dir + "/initial", lum::design_cipher_encode(lum::design_text(album, track, "")));
  album.italic = true;
  track.font_angle = 900;
  save(dir + "/styled", lum::design_cipher_encode(lum::design_text(album, track, lum::G("/home/u/背景.jpg"))));
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> a(argv + 1, argv + argc);
  if (a.size() == 2 && a[0] == "media") media(a[1]);
  else if (a.size() == 4 && a[0] == "dtswav") dtswav(a[1], a[2], a[3] == "BE");
  else if (a.size() == 2 && a[0] == "records") records(a[1]);
  else if (a.size() == 2 && a[0] == "names") names(a[1]);
  else if (a.size() == 2 && a[0] == "projects") projects(a[1]);
  else if (a.size() == 2 && a[0] == "designs") designs(a[1]);
  else return 2;
  return 0;
}
