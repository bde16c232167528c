#include "audio_still_set.h"

#include <QImage>
#include <map>

#include "aob_files.h"
#include "core/encoding.h"
#include "dvd_audio_ifo.h"
#include "ifo_bytes.h"
#include "still_program_stream.h"

namespace lumauth {

namespace {

// MPEG-2, 625 lines at 50 Hz, 4:3, display mode 3: what the stills are
// (720 by 576, PAL) as discs with stills state it.
constexpr unsigned kStillAttributes = 0x5300;
// Sub-picture palette entries: black (Y 16, Cr Cb 128), none being used.
constexpr uint32_t kPaletteBlack = 0x00108080;
constexpr size_t kPalette = 0x20, kUnits = 0x60, kUnitBytes = 8, kStillPointers = 0x378;

}  // namespace

StillSetPlan plan_still_set(const std::vector<std::string>& track_pictures) {
  StillSetPlan plan;
  std::map<std::string, int> unit_of;
  int shown = 0;  // the unit the track before showed
  for (const std::string& picture : track_pictures) {
    if (!picture.empty() && !unit_of.count(picture) && plan.pictures.size() < size_t(kMostStillUnits)) {
      plan.pictures.push_back(picture);
      unit_of[picture] = int(plan.pictures.size());
    }
    const auto own = unit_of.find(picture);
    if (own != unit_of.end()) shown = own->second;
    plan.track_units.push_back(shown);
  }
  if (plan.pictures.empty()) return {};
  for (int& unit : plan.track_units) if (unit == 0) unit = 1;
  return plan;
}

std::string still_set_ifo(const std::vector<uint32_t>& still_sectors) {
  IfoBytes b(kStillSetIfoSectors * size_t(kSectorBytes));
  uint32_t vob_sectors = 0;
  for (uint32_t s : still_sectors) vob_sectors += s;
  b.text(0, "DVDAUDIOASVS");
  b.u16(0x0C, unsigned(still_sectors.size()));
  b.u16(0x0E, kDvdAudioVersion);
  b.u32(0x10, kStillSetIfoSectors);  // the stills follow this file
  b.u32(0x14, vob_sectors - 1);      // their last sector, from AUDIO_SV.VOB's first
  b.u16(0x18, kStillAttributes);     // the attributes every unit takes (number 0)
  for (size_t i = 0; i < 16; ++i) b.u32(kPalette + 4 * i, kPaletteBlack);
  uint32_t start = 0;
  for (size_t u = 0; u < still_sectors.size(); ++u) {
    const size_t r = kUnits + kUnitBytes * u;
    b.u8(r, 1);                       // one still
    b.u16(r + 2, unsigned(u + 1));    // its number on the disc
    b.u32(r + 4, start);              // where the unit starts in AUDIO_SV.VOB
    b.u16(kStillPointers + 2 * u, 0);  // the still starts its unit
    start += still_sectors[u];
  }
  return b.take();
}

StillSet make_still_set(const std::vector<std::string>& track_pictures, const std::atomic<bool>& cancel) {
  StillSet r;
  // Pictures that cannot be read count as none.
  std::map<std::string, QImage> images;
  std::vector<std::string> readable;
  for (const std::string& p : track_pictures) {
    if (!p.empty() && !images.count(p)) images[p].load(QString::fromStdString(lum::gbk_to_utf8(p)));
    readable.push_back(p.empty() || images[p].isNull() ? std::string() : p);
  }
  const StillSetPlan plan = plan_still_set(readable);
  if (plan.pictures.empty()) return r.ok = true, r;
  std::vector<uint32_t> still_sectors;
  for (const std::string& p : plan.pictures) {
    if (cancel) return r.cancelled = true, r.error = "已取消", r;
    const StillStream still = still_program_stream(images[p]);
    if (still.bytes.empty()) return r.error = lum::gbk_to_utf8(p) + "：" + still.error, r;
    r.vob += still.bytes;
    still_sectors.push_back(uint32_t(still.bytes.size() / size_t(kSectorBytes)));
  }
  r.ifo = still_set_ifo(still_sectors);
  r.ok = true;
  r.track_units = plan.track_units;
  return r;
}

}  // namespace lumauth
