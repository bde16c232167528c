#include "audio_still_set.h"

#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <functional>
#include <map>

#include "aob_files.h"
#include "core/encoding.h"
#include "core/job_count.h"
#include "dvd_audio_ifo.h"
#include "dvd_audio_ifo_layout.h"
#include "ifo_bytes.h"
#include "picture_file.h"
#include "side_by_side.h"
#include "still_program_stream.h"

namespace lumauth {

namespace {

// MPEG-2, 625 lines at 50 Hz, 4:3, display mode 3: what the stills are
// (720 by 576, PAL) as discs with stills state it.
constexpr unsigned kStillAttributes = 0x5300;
// Sub-picture palette entries: black (Y 16, Cr Cb 128), none being used.
constexpr uint32_t kPaletteBlack = 0x00108080;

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
  namespace a = ifo_layout::asvs;
  IfoBytes b(kStillSetIfoSectors * size_t(kSectorBytes));
  uint32_t vob_sectors = 0;
  for (uint32_t s : still_sectors) vob_sectors += s;
  b.text(a::kId, "DVDAUDIOASVS");
  b.u16(a::kUnits, unsigned(still_sectors.size()));
  b.u16(a::kVersion, kDvdAudioVersion);
  b.u32(a::kVobSector, kStillSetIfoSectors);  // the stills follow this file
  b.u32(a::kVobLastSector, vob_sectors - 1);  // their last sector, from AUDIO_SV.VOB's first
  b.u16(a::kAttributes, kStillAttributes);    // the attributes every unit takes (number 0)
  for (size_t i = 0; i < 16; ++i) b.u32(a::kPalette + 4 * i, kPaletteBlack);
  uint32_t start = 0;
  for (size_t u = 0; u < still_sectors.size(); ++u) {
    const size_t r = a::kFirstUnit + a::unit::kBytes * u;
    b.u8(r + a::unit::kStills, 1);                  // one still
    b.u16(r + a::unit::kNumber, unsigned(u + 1));   // its number on the disc
    b.u32(r + a::unit::kStart, start);              // where the unit starts in AUDIO_SV.VOB
    b.u16(a::kStillPointers + 2 * u, 0);            // the still starts its unit
    start += still_sectors[u];
  }
  return b.take();
}

namespace {

// Each of `count` jobs on the cores the packing of the audio leaves free.
bool on_free_cores(size_t count, const std::function<bool(size_t)>& job, const std::atomic<bool>& cancel) {
  return run_side_by_side(
      count, std::max(1, lum::job_count() - 1),
      [&](size_t i, const std::atomic<bool>&) -> Job { return [&job, i] { return job(i); }; }, [] {}, cancel);
}

// Packs of nothing after the stills, up to the set's room: each the last
// pack's header and one padding packet.
bool pad_to(std::string& vob, size_t bytes) {
  constexpr size_t kPackHeaderBytes = 14, kPaddingHeaderBytes = 6;
  if (vob.size() < size_t(kSectorBytes) || vob.size() > bytes) return false;
  const std::string last = vob.substr(vob.size() - kSectorBytes, kSectorBytes);
  const size_t header = kPackHeaderBytes + (uint8_t(last[kPackHeaderBytes - 1]) & 0x07);
  std::string pack = last.substr(0, header);
  const size_t padding = size_t(kSectorBytes) - header - kPaddingHeaderBytes;
  pack += std::string("\0\0\1\xBE", 4);
  pack += static_cast<char>(padding >> 8), pack += static_cast<char>(padding & 0xFF);
  pack.append(padding, '\xFF');
  while (vob.size() < bytes) vob += pack;
  return true;
}

}  // namespace

StillSetPlan plan_readable_stills(const std::vector<std::string>& track_pictures) {
  std::vector<std::string> readable;
  for (const std::string& p : track_pictures) {
    const bool picture = !p.empty() && QImageReader(QString::fromStdString(lum::gbk_to_utf8(p))).canRead();
    readable.push_back(picture ? p : std::string());
  }
  return plan_still_set(readable);
}

CodedStills code_still_set(const StillSetPlan& plan, const std::atomic<bool>& cancel) {
  CodedStills r;
  std::vector<StillStream> stills(plan.pictures.size());
  on_free_cores(stills.size(), [&](size_t i) {
    const PictureRead picture = read_picture(plan.pictures[i]);
    stills[i] = picture.image.isNull() ? StillStream{{}, picture.problem} : still_program_stream(picture.image);
    return !stills[i].bytes.empty();
  }, cancel);
  if (cancel) return r.cancelled = true, r.error = "已取消", r;
  // A failure halts the pictures after it: the one that failed tells why.
  const auto failed = std::find_if(stills.begin(), stills.end(), [](const StillStream& s) { return !s.error.empty(); });
  if (failed != stills.end())
    return r.error = lum::gbk_to_utf8(plan.pictures[size_t(failed - stills.begin())]) + "：" + failed->error, r;
  std::vector<uint32_t> still_sectors;
  for (const StillStream& still : stills) {
    if (still.bytes.empty()) return r.error = "无法制作静止画面", r;
    r.vob += still.bytes;
    still_sectors.push_back(uint32_t(still.bytes.size() / size_t(kSectorBytes)));
  }
  const size_t coded = r.vob.size();
  if (!pad_to(r.vob, size_t(plan.vob_sectors()) * kSectorBytes)) return r.error = "静止画面太大，放不进为它留的位置", r;
  // The last unit runs on to the end of the file, over the padding.
  still_sectors.back() += uint32_t((r.vob.size() - coded) / size_t(kSectorBytes));
  r.ifo = still_set_ifo(still_sectors);
  r.ok = true;
  return r;
}

}  // namespace lumauth
