// An MLP track is read access unit by access unit, and each unit is checked
// as the decoders check it: a bit flipped anywhere in a unit (its header,
// its major sync, its substream directory, its audio or its check bytes)
// stops the reading at that unit, naming its byte offset (the first unit's
// sync words gone, the file is not MLP at all).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/file_ops.h"
#include "mlp_units.h"
#include "model/mlp_stream.h"
#include "support/media_fixtures.h"
#include "support/temp_folder.h"

namespace lumauth {
namespace {

namespace fs = lum::fs;
using lum::media::q;

// Reads the whole stream; what the reader said when it stopped, empty when
// it reached the end.
std::string read_through(const std::string& path) {
  MlpReader in(q(path));
  if (!in.open()) return in.error();
  std::string_view unit;
  while (in.next(unit)) {
  }
  return in.error();
}

struct MlpSource {
  const char* layout;
  int rate;
  const char* sample_format;
};

TEST(MlpStream, ABitFlippedAnywhereInAUnitStopsTheReadingAtThatUnit) {
  lum::testing::TempFolder tmp;
  for (const MlpSource& s : {MlpSource{"stereo", 48000, "s16"}, MlpSource{"5.1(side)", 48000, "s32"}}) {
    SCOPED_TRACE(s.layout);
    const std::string source = tmp.path() + "source.mlp", damaged = tmp.path() + "damaged.mlp";
    ASSERT_TRUE(lum::media::run_ffmpeg({"-f", "lavfi", "-i", "sine=frequency=500:duration=0.2", "-af",
                                        QString("aformat=channel_layouts=%1").arg(s.layout), "-ar",
                                        QString::number(s.rate), "-sample_fmt", s.sample_format, "-c:a", "mlp",
                                        "-strict", "-2", "-f", "mlp", q(source)}));
    const std::string good = fs::read_file(source, 1 << 24).value_or("");
    EXPECT_EQ(read_through(source), "") << "the encoder's stream passes";
    const std::vector<test::MlpUnit> units = test::mlp_units(good);
    ASSERT_GT(units.size(), 2u);
    // The first unit (with the major sync the format is read from), the
    // second (without one), and the next with a major sync.
    const auto later_sync = std::find_if(units.begin() + 1, units.end(), [](const test::MlpUnit& u) { return u.major_sync; });
    ASSERT_NE(later_sync, units.end());
    ASSERT_TRUE(units[0].major_sync);
    ASSERT_FALSE(units[1].major_sync);
    for (const test::MlpUnit& u : {units[0], units[1], *later_sync}) {
      const std::string offset = "第" + std::to_string(u.at) + "字节处";
      // Two bits of every byte, each bit in turn across the bytes.
      for (size_t at = u.at; at < u.at + u.length; ++at)
        for (const int bit : {int(at % 8), int((at + 5) % 8)}) {
          std::string b = good;
          b[at] = char(b[at] ^ (1 << bit));
          ASSERT_TRUE(fs::write_file(damaged, b));
          const std::string error = read_through(damaged);
          SCOPED_TRACE("byte " + std::to_string(at - u.at) + " of the unit at " + std::to_string(u.at) + ", bit " +
                       std::to_string(bit) + ": " + error);
          // Without its sync words the file no longer starts as MLP.
          if (u.at == 0 && at >= test::kMlpUnitHeader && at < test::kMlpUnitHeader + 4)
            EXPECT_NE(error, "");
          else
            EXPECT_NE(error.find(offset), std::string::npos);
        }
    }
  }
}

// The substreams of an MLP stream: each unit's bytes after its header, its
// major sync and its one substream's directory entry (FFmpeg writes one).
std::vector<std::string> substreams_of(const std::string& b) {
  std::vector<std::string> subs;
  for (const test::MlpUnit& u : test::mlp_units(b)) {
    const size_t header = test::kMlpUnitHeader + (u.major_sync ? test::kMlpSyncBytes : 0) + 2;
    subs.push_back(b.substr(u.at + header, u.length - header));
  }
  return subs;
}

TEST(MlpStream, TheCheckDataIsCheckedAlikeByTheTablesAndSixtyFourBytesAStep) {
  lum::testing::TempFolder tmp;
  std::vector<std::string> subs;
  for (const MlpSource& s : {MlpSource{"stereo", 44100, "s16"}, MlpSource{"5.1(side)", 96000, "s32"}}) {
    const std::string path = tmp.path() + "source.mlp";
    ASSERT_TRUE(lum::media::run_ffmpeg({"-f", "lavfi", "-i", "anoisesrc=duration=0.1", "-af",
                                        QString("aformat=channel_layouts=%1").arg(s.layout), "-ar",
                                        QString::number(s.rate), "-sample_fmt", s.sample_format, "-c:a", "mlp",
                                        "-strict", "-2", "-f", "mlp", q(path)}));
    for (std::string& sub : substreams_of(fs::read_file(path, 1 << 24).value_or(""))) subs.push_back(std::move(sub));
  }
  ASSERT_GT(subs.size(), 100u);
  const bool wide = wide_check_data_available();
  size_t lengths_over_64 = 0;
  for (size_t k = 0; k < subs.size(); ++k) {
    const std::string& good = subs[k];
    lengths_over_64 += good.size() > 66;
    EXPECT_TRUE(check_data_holds(good, CheckDataPath::Tables)) << "substream " << k;
    if (wide) {
      EXPECT_TRUE(check_data_holds(good, CheckDataPath::Wide)) << "substream " << k;
    }
    // One bit, then two bits, flipped; and the substream cut short.
    for (size_t at = 0; at < good.size(); at += 3) {
      std::string one = good, two = good;
      one[at] = char(one[at] ^ (1 << (at % 8)));
      two[at] = char(two[at] ^ 0x01), two[(at * 7 + 1) % good.size()] = char(two[(at * 7 + 1) % good.size()] ^ 0x80);
      std::string cut = good.substr(0, std::max<size_t>(3, good.size() - 1 - at % 70));
      EXPECT_FALSE(check_data_holds(one, CheckDataPath::Tables)) << "substream " << k << ", byte " << at;
      if (!wide) continue;
      EXPECT_FALSE(check_data_holds(one, CheckDataPath::Wide)) << "substream " << k << ", byte " << at;
      for (const std::string& changed : {two, cut})
        EXPECT_EQ(check_data_holds(changed, CheckDataPath::Wide), check_data_holds(changed, CheckDataPath::Tables))
            << "substream " << k << ", byte " << at;
    }
  }
  EXPECT_GT(lengths_over_64, 0u) << "substreams longer than one step of 64 bytes";
  if (!wide) GTEST_SKIP() << "this processor has no GFNI and AVX-512: only the tables were checked";
}

}  // namespace
}  // namespace lumauth
