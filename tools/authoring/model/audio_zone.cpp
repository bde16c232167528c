/*
 * Makes the files of an audio zone from a list of tracks. The tracks are opened once for their
 * formats and grouped into titles before anything is written. The information files then go out
 * with provisional contents, the AOBs follow, and the same files are written again with the
 * sectors and times that packing found. The layout inside the result is what the steps share: one
 * fills in titles and formats, others add still units and sectors, and the information files are
 * built from it. Pictures are coded on a second thread during packing and collected before the
 * second writing.
 */
#include "audio_zone.h"

#include <algorithm>
#include <future>

#include "aob_packer.h"
#include "aob_source.h"
#include "audio_still_set.h"
#include "core/encoding.h"

namespace lumauth {

namespace {

// Within a track, cancelling and progress are looked at once per this many units; the end of a
// track is a further check.
constexpr int kUnitsBetweenChecks = 2000;

// 90 kHz ticks of `samples` at `rate`, rounded to the nearest.
int64_t ticks(int64_t samples, int rate) { return (samples * 90000 + rate / 2) / rate; }

// What a title's tracks share: one format, so one clock and one stream.
struct TrackFormat {
  // Titles are split on record and rate together, while the layout's list of formats is searched
  // by the record alone.
  AudioFormatRecord record;
  int sample_rate = 0;
  bool operator==(const TrackFormat&) const = default;
};

TrackFormat format_of(const AobTrackSource& in) { return {in.record(), in.sample_rate()}; }

// Good for one run only, since run() moves the result out. It keeps references to the caller's
// tracks, files, cancel flag and progress function, so these must outlive it.
class ZoneWriter {
 public:
  ZoneWriter(const std::vector<AudioZoneTrack>& tracks, AudioZoneFiles& files, const std::atomic<bool>& cancel,
             const std::function<void(double)>& progress, uint32_t sectors_per_aob)
      : tracks_(tracks), files_(files), cancel_(cancel), progress_(progress),
        aobs_(files.aobs(1, sectors_per_aob)), packer_(*aobs_) {}

  AudioZoneResult run() {
    // The order matters: the stills' plan fixes file lengths the first writing needs, and the
    // second writing needs both the packed sectors and the coded stills. The first step to return
    // false skips the rest.
    if (!open_tracks() || !lay_out_titles() || !make_stills() || !write_information(kBeforeAobs) ||
        !pack_titles() || !take_stills() || !write_information(kAfterAobs)) {
      // A cancelled run reports only the cancelling, whatever message a step left before.
      result_.cancelled = cancelled_;
      if (cancelled_) result_.error = "已取消";
      return std::move(result_);
    }
    result_.ok = true;
    return std::move(result_);
  }

 private:
  // Keeps the first message and returns false, so that a step can end with "return fail(...)".
  bool fail(std::string why) {
    if (result_.error.empty()) result_.error = std::move(why);
    return false;
  }

  static QString path_of(const AudioZoneTrack& t) { return QString::fromStdString(lum::gbk_to_utf8(t.audio)); }

  // Every track's format, before anything is written; a disc of more
  // tracks than it can list is refused before any is opened.
  bool open_tracks() {
    if (tracks_.size() > size_t(kMostDiscTracks))
      return fail("一张DVD-Audio最多只能有" + std::to_string(kMostDiscTracks) +
                  "首曲目（AUDIO_PP.IFO只放得下这么多），这张光盘有" + std::to_string(tracks_.size()) + "首");
    for (const AudioZoneTrack& t : tracks_) {
      // The reader is closed again at the end of each round, so a long list never holds more than
      // one file open here. pack_titles() opens the files anew and compares their formats with
      // those noted now.
      const auto in = aob_track_source(path_of(t));
      if (!in->open()) return fail(t.name + "：" + in->error());
      formats_.push_back(format_of(*in));
      // Counting at least 1 per track keeps the total above zero for the division in checkpoint().
      // pack_titles() counts the same way, so the progress ends at exactly 1.
      total_bytes_ += std::max<int64_t>(1, in->size());
    }
    return !tracks_.empty() || fail("没有曲目");
  }

  // Titles and the format records they use.
  bool lay_out_titles() {
    AudioZoneLayout& layout = result_.layout;
    const TrackFormat* title_format = nullptr;
    for (size_t i = 0; i < formats_.size(); ++i) {
      const TrackFormat& f = formats_[i];
      const AudioFormatRecord& record = f.record;
      auto known = std::find(layout.formats.begin(), layout.formats.end(), record);
      if (known == layout.formats.end()) {
        if (layout.formats.size() >= static_cast<size_t>(kMostAudioFormats))
          return fail(tracks_[i].name + "：一张DVD-Audio最多只能有" + std::to_string(kMostAudioFormats) +
                      "种音频格式（采样率、位数、声道），这张光盘的格式更多");
        // The iterator is taken from insert() because growing the vector may move it, and the
        // index below is computed from it.
        known = layout.formats.insert(layout.formats.end(), record);
      }
      // Tracks of formats A, A, B, A make three titles (A A, B, A) but only two format records,
      // with indices 0, 0, 1, 0: a format that comes back starts a title, not a record.
      if (!title_format || !(*title_format == f) || layout.titles.back().tracks.size() >= size_t(kMostTitleTracks)) {
        if (layout.titles.size() >= size_t(kMostTitles))
          return fail(tracks_[i].name + "：一个DVD-Audio标题集最多只能有" + std::to_string(kMostTitles) +
                      "个标题（相邻的同格式曲目合为一个标题，每换一种格式或满" + std::to_string(kMostTitleTracks) +
                      "首就开始一个新标题），这首曲目会是第" + std::to_string(kMostTitles + 1) + "个");
        layout.titles.emplace_back();
      }
      title_format = &f;
      AtsTrack track;
      track.format = static_cast<int>(known - layout.formats.begin());
      layout.titles.back().tracks.push_back(track);
    }
    // What the information files are written from holds no more than the format does.
    const std::string refusal = layout_refusal(layout);
    return refusal.empty() || fail(refusal);
  }

  // Progress, and whether to go on.
  bool checkpoint(int64_t done_bytes) {
    // The flag is what lets run() tell a cancelled step from a failed one.
    if (cancel_) return cancelled_ = true, false;
    if (progress_) progress_(static_cast<double>(done_bytes) / static_cast<double>(total_bytes_));
    return true;
  }

  bool pack_titles() {
    // Runs on across titles, since the titles hold the tracks in the order of tracks_ and
    // formats_.
    size_t reader = 0;
    int64_t done_bytes = 0;
    for (AtsTitle& title : result_.layout.titles) {
      bool title_start = true;
      // Counted from the start of the title and not reset per track, so times run on across
      // tracks. Each time is computed from the whole count, so rounding does not add up: at 44100
      // Hz one sample rounds to 2 ticks, but 100 samples give 204, not 200.
      int64_t samples = 0;
      for (AtsTrack& track : title.tracks) {
        const auto in = aob_track_source(path_of(tracks_[reader]));
        const std::string& name = tracks_[reader].name;
        // The name and path were taken before reader moves on here; later lines must not index
        // tracks_ with it.
        if (!in->open() || !(format_of(*in) == formats_[reader++])) return fail(name + "：音频文件在制作时被改动了");
        if (title_start) packer_.begin_title(in->stream()), title_start = false;
        const int rate = in->sample_rate();
        track.first_sector = packer_.sector();
        track.first_pts = static_cast<uint32_t>(kFirstPts + ticks(samples, rate));
        std::string_view unit;
        int units = 0, unit_samples = 0;
        while (in->next(unit, unit_samples)) {
          if (!packer_.add_unit(unit, kFirstPts + ticks(samples, rate))) return fail(aobs_->error());
          samples += unit_samples;
          if (++units % kUnitsBetweenChecks == 0 && !checkpoint(done_bytes + in->position())) return false;
        }
        // next() returns false at the end and on an error alike, so the error has to be asked for
        // before the track counts as complete.
        if (!in->error().empty()) return fail(name + "：" + in->error());
        if (units == 0) return fail(name + "：音频文件里没有声音");
        if (!packer_.end_track()) return fail(aobs_->error());
        done_bytes += std::max<int64_t>(1, in->size());
        // Read after end_track(), so that whatever it still writes belongs to this track; sector()
        // is the next one to be written, hence the 1 taken off.
        track.last_sector = packer_.sector() - 1;
        // The difference of two rounded times, so a track ends on the very tick where the next one
        // in its title starts. At 48000 Hz, 480000 samples give 900000.
        track.pts_length = static_cast<uint32_t>(kFirstPts + ticks(samples, rate) - track.first_pts);
        if (!checkpoint(done_bytes)) return false;
      }
    }
    if (!aobs_->close()) return fail(aobs_->error());
    result_.layout.aob_sectors = aobs_->sectors();
    return true;
  }

  // The still set's plan, and the unit each track shows. The pictures are
  // coded on the other cores while the audio is packed: the set's room on
  // the disc is known from the plan.
  bool make_stills() {
    std::vector<std::string> pictures;
    for (const AudioZoneTrack& t : tracks_) pictures.push_back(t.picture);
    still_plan_ = plan_readable_stills(pictures);
    if (still_plan_.pictures.empty()) return true;
    result_.layout.still_set_sectors = still_plan_.sectors();
    size_t n = 0;
    for (AtsTitle& title : result_.layout.titles)
      for (AtsTrack& track : title.tracks) track.still_unit = still_plan_.track_units[n++];
    // Zeros of the final length hold the place of the stills in the first writing; take_stills()
    // swaps in the coded bytes.
    still_ifo_.assign(size_t(kStillSetIfoSectors) * kSectorBytes, '\0');
    still_vob_.assign(size_t(still_plan_.vob_sectors()) * kSectorBytes, '\0');
    // The task reads still_plan_ until it ends, so the plan must not change from here on. It
    // returns its own strings and leaves still_ifo_ and still_vob_ to this thread, which is
    // writing them out meanwhile.
    coding_ = std::async(std::launch::async, [this] { return code_still_set(still_plan_, cancel_); });
    return true;
  }

  // The coded stills, once the audio is packed.
  bool take_stills() {
    // Without pictures no task was started, and get() on an empty future is not allowed.
    if (!coding_.valid()) return true;
    const CodedStills coded = coding_.get();
    if (!coded.ok) return cancelled_ = coded.cancelled, fail(coded.error);
    still_ifo_ = coded.ifo, still_vob_ = coded.vob;
    return true;
  }

  // The files before the AOBs, in disc order.
  struct File {
    const char* name;
    const std::string* bytes;
  };
  // The list points at the caller's strings and must not outlive them. An IFO and its BUP share
  // one string, so the two cannot differ.
  std::vector<File> files_before_aobs(const std::string& simple, const std::string& manager,
                                      const std::string& title_set) const {
    std::vector<File> files = {{"AUDIO_PP.IFO", &simple}, {"AUDIO_TS.IFO", &manager}, {"AUDIO_TS.BUP", &manager}};
    if (!still_plan_.pictures.empty())
      files.insert(files.end(), {{"AUDIO_SV.IFO", &still_ifo_}, {"AUDIO_SV.VOB", &still_vob_},
                                 {"AUDIO_SV.BUP", &still_ifo_}});
    files.push_back({"ATS_01_0.IFO", &title_set});
    return files;
  }

  // The files before the AOBs on the disc tell what only the written AOBs
  // (and the coded stills) tell: they are put first with their length,
  // then replaced.
  enum Pass { kBeforeAobs, kAfterAobs };
  bool write_information(Pass pass) {
    const AudioZoneLayout& layout = result_.layout;
    const std::string manager = audio_manager_ifo(layout);
    const std::string title_set = title_set_ifo(layout);
    const auto aob_sector = files_.image_sector("ATS_01_1.AOB");
    const std::string simple = simple_audio_manager_ifo(layout, aob_sector.value_or(0));
    const std::vector<File> before = files_before_aobs(simple, manager, title_set);
    for (const File& f : before)
      if (pass == kBeforeAobs ? !files_.put(f.name, *f.bytes) : !files_.replace(f.name, *f.bytes))
        return fail(files_.error());
    if (pass == kBeforeAobs) return true;
    // Comes after the AOBs in disc order, so it is put once, in the second pass, with its final
    // contents.
    if (!files_.put("ATS_01_0.BUP", title_set)) return fail(files_.error());
    for (const File& f : before) result_.files.push_back(f.name);
    for (const QString& aob : aobs_->names()) result_.files.push_back(aob);
    result_.files.push_back("ATS_01_0.BUP");
    return true;
  }

  const std::vector<AudioZoneTrack>& tracks_;
  AudioZoneFiles& files_;
  const std::atomic<bool>& cancel_;
  const std::function<void(double)>& progress_;
  std::vector<TrackFormat> formats_;
  int64_t total_bytes_ = 0;
  // Declared before packer_, which is built on it in the constructor.
  std::unique_ptr<AobFiles> aobs_;
  AobPacker packer_;
  StillSetPlan still_plan_;
  std::string still_ifo_, still_vob_;
  // Waited for before the writer goes, however the run ends.
  std::future<CodedStills> coding_;
  AudioZoneResult result_;
  bool cancelled_ = false;
};

}  // namespace

AudioZoneResult write_audio_zone(const std::vector<AudioZoneTrack>& tracks, const QString& folder,
                                 const std::atomic<bool>& cancel, const std::function<void(double)>& progress,
                                 uint32_t sectors_per_aob) {
  AudioZoneFiles files(folder);
  return ZoneWriter(tracks, files, cancel, progress, sectors_per_aob).run();
}

AudioZoneResult write_audio_zone(const std::vector<AudioZoneTrack>& tracks, iso::ImageWriter& image,
                                 const std::atomic<bool>& cancel, const std::function<void(double)>& progress) {
  AudioZoneFiles files(image);
  return ZoneWriter(tracks, files, cancel, progress, kAobFileSectors).run();
}

}  // namespace lumauth
