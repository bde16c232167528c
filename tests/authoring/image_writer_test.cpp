// The one-pass image writer, read back by readers that are not ours:
// isoinfo through ISO 9660, 7-Zip and udfinfo through UDF. Every file must
// come back whole from both file systems, in the order it was written,
// each right after the one before.
#include "iso/image_writer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstring>
#include <map>
#include <random>

namespace lumauth::iso {
namespace {

std::string noise(size_t bytes, unsigned seed) {
  std::mt19937 gen(seed);
  std::string s(bytes, '\0');
  for (char& c : s) c = static_cast<char>(gen());
  return s;
}

std::string read(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

struct Ran {
  int status = -1;
  std::string out;
};

Ran run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(60000);
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput().toStdString()};
}

struct Listed {
  std::string path;
  uint32_t sector = 0;
  uint64_t bytes = 0;
};

// isoinfo's listing: every file with its first sector and length, in sector order.
std::vector<Listed> iso_listing(const QString& image) {
  std::vector<Listed> files;
  QString folder;
  static const QRegularExpression heading(R"(^Directory listing of (\S+))");
  static const QRegularExpression entry(R"(^-\S*\s+\d+\s+\d+\s+\d+\s+(\d+)\s.*\[\s*(\d+)\s+\d+\]\s+(\S+))");
  for (const QString& line : QString::fromStdString(run("isoinfo", {"-l", "-i", image}).out).split('\n')) {
    if (auto h = heading.match(line); h.hasMatch()) folder = h.captured(1);
    if (auto e = entry.match(line); e.hasMatch())
      files.push_back({(folder + e.captured(3)).toStdString(), e.captured(2).toUInt(), e.captured(1).toULongLong()});
  }
  std::sort(files.begin(), files.end(), [](const Listed& a, const Listed& b) { return a.sector < b.sector; });
  return files;
}

class ImageWriterTest : public ::testing::Test {
 protected:
  QString at(const QString& name) const { return tmp_.filePath(name); }
  QTemporaryDir tmp_;
};

TEST_F(ImageWriterTest, EveryFileComesBackWholeThroughIsoAndUdfInWrittenOrder) {
  const ImageTree plan{{{"AUDIO_TS", {{"AUDIO_PP.IFO"}, {"ATS_01_0.IFO"}, {"ATS_01_1.AOB"}, {"ATS_01_2.AOB"},
                                      {"ATS_01_3.AOB"}, {"ATS_01_0.BUP"}}},
                        {"VIDEO_TS", {{"VIDEO_TS.IFO"}, {"VTS_01_1.VOB"}, {"VIDEO_TS.BUP"}}}}};
  const uint64_t part = 4 * 2048;
  std::map<std::string, std::string> content = {
      {"/AUDIO_TS/AUDIO_PP.IFO;1", noise(3000, 1)},   {"/AUDIO_TS/ATS_01_0.IFO;1", noise(4096, 2)},
      {"/AUDIO_TS/ATS_01_1.AOB;1", noise(part, 3)},   {"/AUDIO_TS/ATS_01_2.AOB;1", noise(808, 4)},
      {"/AUDIO_TS/ATS_01_0.BUP;1", noise(4096, 2)},   {"/VIDEO_TS/VIDEO_TS.IFO;1", noise(2048, 5)},
      {"/VIDEO_TS/VTS_01_1.VOB;1", noise(2500000, 6)}, {"/VIDEO_TS/VIDEO_TS.BUP;1", noise(2048, 5)}};
  QFile vob(at("vob"));
  ASSERT_TRUE(vob.open(QIODevice::WriteOnly));
  vob.write(content["/VIDEO_TS/VTS_01_1.VOB;1"].data(), 2500000);
  vob.close();

  ImageWriter w(at("image.iso"), "LUMAREST_TEST", plan);
  ASSERT_TRUE(w.open());
  ASSERT_TRUE(w.add("AUDIO_TS", "AUDIO_PP.IFO", content["/AUDIO_TS/AUDIO_PP.IFO;1"]));
  ASSERT_TRUE(w.add("AUDIO_TS", "ATS_01_0.IFO", std::string(4096, '\0')));  // filled in below
  w.begin_run();
  const std::string run_bytes = content["/AUDIO_TS/ATS_01_1.AOB;1"] + content["/AUDIO_TS/ATS_01_2.AOB;1"];
  ASSERT_TRUE(w.write(run_bytes.data(), 5000));
  ASSERT_TRUE(w.write(run_bytes.data() + 5000, run_bytes.size() - 5000));
  ASSERT_TRUE(w.end_run("AUDIO_TS", {"ATS_01_1.AOB", "ATS_01_2.AOB"}, part));
  ASSERT_TRUE(w.add("AUDIO_TS", "ATS_01_0.BUP", content["/AUDIO_TS/ATS_01_0.BUP;1"]));
  ASSERT_TRUE(w.rewrite("AUDIO_TS", "ATS_01_0.IFO", content["/AUDIO_TS/ATS_01_0.IFO;1"]));
  ASSERT_TRUE(w.add("VIDEO_TS", "VIDEO_TS.IFO", content["/VIDEO_TS/VIDEO_TS.IFO;1"]));
  uint64_t copied = 0;
  ASSERT_TRUE(w.copy("VIDEO_TS", "VTS_01_1.VOB", at("vob"), [&](uint64_t n) { return copied = n, true; }));
  EXPECT_EQ(copied, 2500000u);
  ASSERT_TRUE(w.add("VIDEO_TS", "VIDEO_TS.BUP", content["/VIDEO_TS/VIDEO_TS.BUP;1"]));
  ASSERT_TRUE(w.finish()) << w.error();

  // ISO 9660: each file whole, in the written order, each right after the last.
  const std::vector<Listed> listed = iso_listing(at("image.iso"));
  ASSERT_EQ(listed.size(), content.size());
  const std::vector<std::string> order = {"/AUDIO_TS/AUDIO_PP.IFO;1", "/AUDIO_TS/ATS_01_0.IFO;1",
                                          "/AUDIO_TS/ATS_01_1.AOB;1", "/AUDIO_TS/ATS_01_2.AOB;1",
                                          "/AUDIO_TS/ATS_01_0.BUP;1", "/VIDEO_TS/VIDEO_TS.IFO;1",
                                          "/VIDEO_TS/VTS_01_1.VOB;1", "/VIDEO_TS/VIDEO_TS.BUP;1"};
  for (size_t i = 0; i < listed.size(); ++i) {
    EXPECT_EQ(listed[i].path, order[i]);
    if (i > 0) {
      EXPECT_EQ(listed[i].sector, listed[i - 1].sector + (listed[i - 1].bytes + 2047) / 2048) << order[i];
    }
    const QString out = at(QString("iso%1").arg(i));
    QProcess x;
    x.setStandardOutputFile(out);
    x.start("isoinfo", {"-i", at("image.iso"), "-x", QString::fromStdString(order[i])});
    x.waitForFinished(60000);
    EXPECT_TRUE(read(out) == content[order[i]]) << order[i];
  }

  // UDF, through 7-Zip's reader, and udfinfo's check of the descriptors.
  ASSERT_EQ(run("7z", {"x", "-tudf", "-y", "-o" + at("udf"), at("image.iso")}).status, 0);
  for (const auto& [name, bytes] : content) {
    const QString plain = QString::fromStdString(name).chopped(2);
    EXPECT_TRUE(read(at("udf") + plain) == bytes) << name;
  }
  EXPECT_EQ(QDir(at("udf/AUDIO_TS")).entryList(QDir::Files).size(), 5) << "the unused planned AOB is not there";
  const Ran info = run("udfinfo", {at("image.iso")});
  EXPECT_EQ(info.status, 0) << info.out;
  for (const char* line : {"label=LUMAREST_TEST", "numfiles=8", "numdirs=3", "udfrev=1.02", "integrity=closed",
                           "hardwriteprotect=yes"})
    EXPECT_NE(info.out.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << info.out;
}

// UDF gives one extent at most 1 GiB less a block, so a 1 GiB AOB (the
// largest the disc splits into) is told in two: the bytes past the first
// extent must still come back from their place.
TEST_F(ImageWriterTest, AFileLongerThanOneUdfExtentComesBackWhole) {
  const uint64_t bytes = (uint64_t(1) << 30) + 3 * 2048;
  ImageWriter w(at("big.iso"), "BIG", ImageTree{{{"AUDIO_TS", {{"ATS_01_1.AOB"}}}}});
  ASSERT_TRUE(w.open());
  w.begin_run();
  std::string part(size_t(1) << 20, '\0');
  for (uint64_t done = 0; done < bytes; done += part.size()) {
    // Each 2 KiB sector carries its own number.
    for (size_t s = 0; s < part.size(); s += 2048) {
      const uint64_t sector = (done + s) / 2048;
      std::memcpy(part.data() + s, &sector, sizeof sector);
    }
    ASSERT_TRUE(w.write(part.data(), size_t(std::min<uint64_t>(part.size(), bytes - done))));
  }
  ASSERT_TRUE(w.end_run("AUDIO_TS", {"ATS_01_1.AOB"}, uint64_t(1) << 31));
  ASSERT_TRUE(w.finish()) << w.error();
  ASSERT_EQ(run("7z", {"x", "-tudf", "-y", "-o" + at("out"), at("big.iso")}).status, 0);
  QFile out(at("out/AUDIO_TS/ATS_01_1.AOB"));
  ASSERT_TRUE(out.open(QIODevice::ReadOnly));
  EXPECT_EQ(uint64_t(out.size()), bytes);
  for (uint64_t sector : {uint64_t(0), (uint64_t(1) << 19) - 2, (uint64_t(1) << 19) - 1, uint64_t(1) << 19,
                          bytes / 2048 - 1}) {
    ASSERT_TRUE(out.seek(qint64(sector * 2048)));
    uint64_t told = ~uint64_t(0);
    ASSERT_EQ(out.read(reinterpret_cast<char*>(&told), sizeof told), qint64(sizeof told));
    EXPECT_EQ(told, sector);
  }
}

TEST_F(ImageWriterTest, AFileThePlanHasNoRoomForIsRefusedAndNoImageIsFinished) {
  ImageWriter w(at("image.iso"), "X", ImageTree{{{"VIDEO_TS", {{"VIDEO_TS.IFO"}}}}});
  ASSERT_TRUE(w.open());
  EXPECT_FALSE(w.add("VIDEO_TS", "VTS_01_1.VOB", "x"));
  EXPECT_FALSE(w.error().empty());
  EXPECT_FALSE(w.finish());
}

}  // namespace
}  // namespace lumauth::iso
