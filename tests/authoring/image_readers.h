#pragma once
// Readers of written images for the tests: lsdvd's titles, files taken out
// with isoinfo, the menus of a title set's IFO, the UDF descriptors.
#include <QProcess>
#include <QRegularExpression>
#include <string>
#include <vector>

#include "core/encoding.h"
#include "core/file_ops.h"
#include "disc_fixture.h"

namespace lumauth::test {

namespace fs = lum::fs;
inline QString q(const std::string& gbk) { return lum::media::q(gbk); }


struct DvdTitle {
  double seconds = 0;
  std::string format;
  int channels = 0;
  std::string quantization;  // "16bit", "24bit", "drc" ...
};

inline std::vector<DvdTitle> lsdvd_titles(const std::string& image) {
  const std::string text = output_of("lsdvd", {"-a", q(image)});
  std::vector<DvdTitle> titles;
  static const QRegularExpression title(R"(^Title: \d+, Length: (\d+):(\d+):(\d+)\.(\d+))");
  static const QRegularExpression audio(
      R"(^\s+Audio: 1, .*Format: (\w+)\s*,.*Quantization: (\w+),.*Channels: (\d+))");
  for (const QString& line : QString::fromStdString(text).split('\n')) {
    if (auto m = title.match(line); m.hasMatch()) {
      titles.push_back({m.captured(1).toInt() * 3600 + m.captured(2).toInt() * 60 +
                            m.captured(3).toInt() + m.captured(4).toInt() / 1000.0,
                        {}, 0, {}});
    } else if (auto a = audio.match(line); a.hasMatch() && !titles.empty()) {
      titles.back().format = a.captured(1).toStdString();
      titles.back().quantization = a.captured(2).toStdString();
      titles.back().channels = a.captured(3).toInt();
    }
  }
  return titles;
}

// A file of the image, by its ISO 9660 name.
inline std::string extract(const std::string& image, const char* iso_name, const std::string& to) {
  QProcess p;
  p.setStandardOutputFile(q(to));
  p.start("isoinfo", {"-i", q(image), "-x", iso_name});
  p.waitForFinished(120000);
  return fs::read_file(to, 1u << 30).value_or("");
}

inline uint32_t be32(const std::string& b, size_t at) {
  return uint8_t(b[at]) << 24 | uint8_t(b[at + 1]) << 16 | uint8_t(b[at + 2]) << 8 | uint8_t(b[at + 3]);
}

// Menus that show something (have cells) in the title set's first language
// unit, from VTS_01_0.IFO; dvdauthor adds command-only ones of its own.
inline int menu_count(const std::string& ifo) {
  if (ifo.size() < 0xD4) return -1;
  const size_t table = size_t(be32(ifo, 0xD0)) * 2048;
  if (table == 0 || table + 16 > ifo.size()) return 0;
  const size_t unit = table + be32(ifo, table + 12);
  if (unit + 2 > ifo.size()) return -1;
  const int pgcs = uint8_t(ifo[unit]) << 8 | uint8_t(ifo[unit + 1]);
  int shown = 0;
  for (int i = 0; i < pgcs; ++i) {
    const size_t pointer = unit + 8 + 8 * size_t(i);
    if (pointer + 8 > ifo.size()) return -1;
    const size_t pgc = unit + be32(ifo, pointer + 4);
    if (pgc + 4 > ifo.size()) return -1;
    shown += uint8_t(ifo[pgc + 3]) > 0;
  }
  return shown;
}

// udfinfo, which reads every descriptor of the UDF file system players use,
// finds a closed UDF 1.02 volume.
inline bool has_udf(const std::string& image) {
  QProcess p;
  p.start("udfinfo", {q(image)});
  p.waitForFinished(60000);
  const std::string out = p.readAllStandardOutput().toStdString();
  return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 &&
         out.find("udfrev=1.02\n") != std::string::npos && out.find("integrity=closed\n") != std::string::npos;
}

// A file of the image through its UDF file system (7-Zip's reader).
inline std::string udf_extract(const std::string& image, const std::string& path, const std::string& folder) {
  QProcess p;
  p.start("7z", {"x", "-tudf", "-y", "-o" + q(folder), q(image), QString::fromStdString(path)});
  p.waitForFinished(120000);
  return fs::read_file(folder + path, 1u << 30).value_or("");
}

// Nothing of a run is left beside the image but the image itself.
inline std::vector<std::string> work_left(const std::string& folder) {
  return fs::list_folder(folder, ".lumarest-image-*", fs::EntryKind::Folders);
}

}  // namespace lumauth::test
