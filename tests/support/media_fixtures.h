#pragma once
// End-to-end helpers for the probe and conversion tests: the real tool
// stand-ins linked into a temporary drive root, and tiny media files made
// with the ffmpeg program at test time. Paths are GBK texts.
#include <QProcess>
#include <QStringList>
#include <filesystem>
#include <string>
#include <vector>

#include "core/encoding.h"
#include "core/file_ops.h"
#include "support/build_tree.h"

namespace lum::media {

// Links the stand-ins built into the tools folder into `encoder_folder`
// (ending with "/"), under both spellings of Tranzcode. False when one is
// not built.
inline bool link_tool_stand_ins(const std::string& encoder_folder) {
  namespace sfs = std::filesystem;
  const sfs::path built = lum::testing::tools_dir();
  const std::string folder = gbk_to_utf8(encoder_folder);
  sfs::create_directories(folder);
  for (const char* t : {"eac3to.exe", "tranzcode.exe", "mac.exe", "lame.exe", "neroAacEnc.exe"}) {
    if (!sfs::exists(built / t)) return false;
    std::error_code ec;
    sfs::create_symlink(built / t, folder + t, ec);
  }
  std::error_code ec;
  sfs::create_symlink(built / "tranzcode.exe", folder + "Tranzcode.exe", ec);
  return true;
}

inline bool run_ffmpeg(QStringList args) {
  args.prepend("-y");
  args.prepend("error");
  args.prepend("-v");
  return QProcess::execute("ffmpeg", args) == 0;
}

inline QString q(const std::string& gbk_path) { return QString::fromStdString(gbk_to_utf8(gbk_path)); }

// A test tone of `seconds` in `layout` ("stereo", "5.1") at `rate` Hz,
// encoded with `codec_args` (for example {"-c:a", "pcm_s16le"}).
inline bool make_tone(const std::string& path, const std::string& layout, int rate,
                      const QStringList& codec_args, double seconds = 0.5) {
  QStringList args{"-f", "lavfi", "-i",
                   QString("sine=frequency=440:duration=%1").arg(seconds), "-af",
                   QString("aformat=channel_layouts=%1").arg(QString::fromStdString(layout)),
                   "-ar", QString::number(rate)};
  args << codec_args << q(path);
  return run_ffmpeg(args);
}

// A DTS music-CD file: a 5.1 DTS stream at 44.1 kHz stored as the data of a
// 16-bit stereo PCM WAV file.
inline bool make_dtswav(const std::string& path) {
  const std::string core = path + ".core.dts";
  if (!run_ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:duration=0.5", "-af",
                   "aformat=channel_layouts=5.1", "-ar", "44100", "-c:a", "dca", "-strict", "-2",
                   "-b:a", "1411200", "-f", "dts", q(core)}))
    return false;
  std::string dts = fs::read_file(core, 1 << 24).value_or("");
  fs::remove_file(core);
  if (dts.empty()) return false;
  while (dts.size() % 4) dts += '\0';
  auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto le16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  std::string wav = "RIFF" + le32(uint32_t(36 + dts.size())) + "WAVEfmt " + le32(16) + le16(1) +
                    le16(2) + le32(44100) + le32(44100 * 4) + le16(4) + le16(16) + "data" +
                    le32(uint32_t(dts.size())) + dts;
  return fs::write_file(path, wav);
}

// What ffprobe says of the first audio stream: "codec x rate x channels".
inline std::string stream_summary(const std::string& path) {
  QProcess p;
  p.start("ffprobe", {"-v", "error", "-select_streams", "a:0", "-show_entries",
                      "stream=codec_name,channels,sample_rate", "-of", "csv=p=0:s=x", q(path)});
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed().toStdString();
}

}  // namespace lum::media
