/*
 * Makes the video zone of a disc in the work folder: a still-video title for each track, menu
 * pages with buttons laid in by spumux, then VIDEO_TS by dvdauthor. write() runs these steps in
 * order and stops at the first that fails, because each one adds to layout_ what dvdauthor_xml()
 * needs at the end. The lists in layout_ and carriages_ are appended to and never cleared, so one
 * object serves one write().
 */
#include "video_zone.h"

#include <QDir>
#include <QFile>
#include <algorithm>

#include "core/encoding.h"
#include "core/file_ops.h"
#include "core/job_count.h"
#include "project/dvd_video_lpcm.h"
#include "picture_file.h"
#include "side_by_side.h"
#include "still_video.h"
#include "title_writer.h"

namespace lumauth {

namespace fs = lum::fs;

namespace {

QString qtext(const std::string& gbk) { return lum::to_qstring(gbk); }

}  // namespace

// The arguments other than the destination are held by reference and must outlive this object.
// That goes for audio_of too: a lambda converted to std::function in the call itself lasts only to
// the end of that statement.
VideoZone::VideoZone(const AuthoringDisc& disc, const ImageWork& work, const QString& destination,
                     const VideoTitleAudioOf& audio_of, const std::atomic<bool>& cancel, Progress& progress)
    : disc_(disc), work_(work), audio_of_(audio_of), cancel_(cancel), progress_(progress) {
  layout_.destination = destination;
}

ImageResult VideoZone::write(const VideoZoneStages& stages, const std::string& background) {
  // A title set per run of tracks whose audio is stated alike, so that
  // every title shows its own audio's attributes.
  for (const AuthoringTrack& t : disc_.tracks) {
    const VideoTitleAudio a = audio_of_(t);
    const TitleSetAudio& s = a.stated;
    const auto same = [&](const TitleSetAudio& o) {
      return o.format == s.format && o.channels == s.channels && o.sample_rate == s.sample_rate && o.bits == s.bits;
    };
    // Only neighbours are compared, which keeps the titles in track order. Tracks stated as A, A,
    // B, A give three sets, and title_sets becomes 1, 1, 2, 3: the size after the push is the
    // set's number, counted from 1.
    if (layout_.set_audio.empty() || !same(layout_.set_audio.back())) layout_.set_audio.push_back(s);
    layout_.title_sets.push_back(static_cast<int>(layout_.set_audio.size()));
    carriages_.push_back(a.carriage);
  }
  ImageResult r = make_titles(stages.begin, stages.titles_end);
  if (r.ok) {
    progress_.stage(stages.titles_end, stages.menus_end, "正在制作菜单……");
    r = make_menus(background);
  }
  if (r.ok) {
    progress_.stage(stages.menus_end, stages.end, "正在用dvdauthor生成VIDEO_TS……");
    r = author_video_ts();
  }
  return r;
}

// Titles are written side by side, each into a file of its own, so the
// order they end in changes no byte of any. Pictures are loaded and drawn
// on this thread as each title starts; the bar moves by the sum of the
// titles' shares, each by its audio's size.
ImageResult VideoZone::make_titles(double begin, double end) {
  const size_t count = disc_.tracks.size();
  std::vector<double> sizes;
  double total = 0;
  for (const AuthoringTrack& t : disc_.tracks) {
    // At least 1, so that an empty or unreadable file still has a share and the total that
    // share_done() divides by is not zero.
    sizes.push_back(static_cast<double>(std::max<int64_t>(1, fs::size_of(t.audio))));
    total += sizes.back();
  }
  // Atomic because the jobs write their fractions while the bar's callback reads them. Each job
  // writes only its own slot in done and results, and neither vector changes size while jobs run.
  std::vector<std::atomic<double>> done(count);
  std::vector<TitleResult> results(count);
  layout_.title_files.resize(count);
  // Weighted by size: with files of 300 and 100 bytes, half of the first and all of the second
  // give (150 + 100) / 400 = 0.625.
  const auto share_done = [&] {
    double sum = 0;
    for (size_t i = 0; i < count; ++i) sum += sizes[i] * done[i].load();
    return sum / total;
  };
  progress_.stage(begin, end, "正在制作曲目的视频标题……");
  const MakeJob make = [&](size_t i, const std::atomic<bool>& halt) -> Job {
    const AuthoringTrack& t = disc_.tracks[i];
    progress_.say("正在制作" + track_name(t) + "……", share_done());
    // A track without a picture shows its name on a plain background; its
    // picture was checked to read whole before the run.
    QImage picture = t.picture.empty() ? QImage() : read_picture(t.picture).image;
    // Covers both a track without a picture and a picture that gave no image.
    if (picture.isNull()) picture = render_plain_track_picture(qtext(t.label), qtext(t.song_title));
    TitleRequest request;
    request.audio = t.audio;
    request.carriage = carriages_[i];
    // Track 3 gives title03.mpg. The name comes from the track's number and not its index, so the
    // numbers must differ or two jobs would write one file.
    layout_.title_files[i] = QString("title%1.mpg").arg(t.number, 2, 10, QChar('0'));
    request.output = lum::from_qstring(work_.path(layout_.title_files[i]));
    // The request and the picture go into the job by value, since they are locals of make and gone
    // when the job runs. The slots are reached by reference and live in make_titles, so no job may
    // outlast run_side_by_side.
    return [&, i, request, picture = std::move(picture)] {
      StillVideo video(picture);
      // Given halt and not cancel_, so that one title's failure can end the others too.
      results[i] = write_title(video, request, halt, [&](double f) { done[i] = f; });
      done[i] = 1;
      return results[i].ok;
    };
  };
  if (run_side_by_side(count, lum::job_count(), make, [&] { progress_.at(share_done()); }, cancel_))
    return step_done();
  // Looked at before the results, so that a stop by the user is reported as a stop and not as some
  // title's error.
  if (cancel_) return image_failed({}, true);
  // The first title that failed on its own, not halted by another's failure.
  for (size_t i = 0; i < count; ++i)
    if (!results[i].ok && !results[i].cancelled)
      return image_failed(track_name(disc_.tracks[i]) + "：" + results[i].error);
  return image_failed({}, true);
}

ImageResult VideoZone::make_menus(const std::string& background_path) {
  std::vector<MenuTrack> tracks;
  std::vector<QString> titles;
  for (const AuthoringTrack& t : disc_.tracks) tracks.push_back({t.number, qtext(t.label)});
  for (const lum::MenuPage& p : disc_.project.pages) titles.push_back(qtext(p.album_title));
  layout_.pages = lay_out_menu(tracks, titles);
  const QImage background = background_path.empty() ? QImage() : read_picture(background_path).image;
  for (const MenuPageLayout& page : layout_.pages) {
    // The share of pages already finished: starting page 3 of 4 puts the bar at 0.5.
    progress_.at(static_cast<double>(page.number - 1) / layout_.pages.size());
    const ImageResult r = make_menu_page(page, background);
    if (!r.ok) return r;
  }
  return step_done();
}

// A page takes two passes: first a silent still is written as a program stream, then spumux lays
// the button overlays over it, as the XML describes, into a second file.
ImageResult VideoZone::make_menu_page(const MenuPageLayout& page, const QImage& background) {
  const QString base = QString("menu%1").arg(page.number);
  StillVideo video(render_menu_page(page, background));
  TitleRequest request;
  request.output = lum::from_qstring(work_.path(base + ".mpg"));
  // The request's audio is left empty, which marks it as a menu, and its play time stays at the
  // default menu_frames.
  const TitleResult r = write_title(video, request, cancel_);
  if (!r.ok) return r.cancelled ? image_failed({}, true) : image_failed("菜单制作失败：" + r.error);
  if (!render_button_overlay(page, false).save(work_.path(base + "-hl.png")) ||
      !render_button_overlay(page, true).save(work_.path(base + "-sel.png")) ||
      !write_text(work_.path(base + ".xml"), spumux_xml(page, base + "-hl.png", base + "-sel.png")))
    return image_failed("无法写入临时文件夹");
  ProgramRun spumux;
  // The XML is named without a folder, as are the overlay pictures inside it, so spumux has to run
  // in the work folder.
  spumux.args = {"spumux", "-m", "dvd", (base + ".xml").toStdString()};
  spumux.stdin_file = work_.path(base + ".mpg").toStdString();
  // A file of its own: spumux reads the still from its input while it writes, so the two must not
  // be the same.
  spumux.stdout_file = work_.path(base + "-menu.mpg").toStdString();
  spumux.working_folder = work_.path("").toStdString();
  const ProgramEnd end = run_program(spumux, cancel_);
  if (!end.ok()) return program_failed("spumux", end, spumux.working_folder);
  // Added only once spumux has succeeded, so menu_files holds finished pages in page order.
  layout_.menu_files.push_back(base + "-menu.mpg");
  return step_done();
}

ImageResult VideoZone::author_video_ts() {
  if (!write_text(work_.path("dvd.xml"), dvdauthor_xml(layout_))) return image_failed("无法写入临时文件夹");
  // What dvdauthor's own count of megabytes is measured against: 512 MB reported for 2048 MB of
  // titles puts the bar at 0.25.
  double title_mb = 0;
  for (const QString& f : layout_.title_files) title_mb += QFile(work_.path(f)).size() / 1048576.0;
  ProgramRun author;
  author.args = {"dvdauthor", "-x", "dvd.xml"};
  author.working_folder = work_.path("").toStdString();
  // dvdauthor takes the video standard from this variable where its XML does not state one.
  author.environment = {{"VIDEO_FORMAT", "PAL"}};
  const ProgramEnd end = run_program(author, cancel_, [&](const std::string& line) {
    const double mb = number_before(line, "MB", " at ");
    if (mb >= 0 && title_mb > 0) progress_.at(mb / title_mb);
  });
  if (!end.ok()) return program_failed("dvdauthor", end, author.working_folder);
  const QString zone = work_.path(layout_.destination);
  // A good exit code is not taken as enough: the folder itself has to be there, or the end of
  // dvdauthor's output is shown.
  if (!QDir(zone + "/VIDEO_TS").exists()) return image_failed("dvdauthor没有生成VIDEO_TS：\n" + end.tail);
  QDir().mkpath(zone + "/AUDIO_TS");
  return step_done();
}

VideoTitleAudio dvd_lab_title_audio(const AuthoringTrack& track, lum::DiscKind kind) {
  const TrackAudio a = inspect_track_audio(track.audio, kind, PlayTime::Skipped);
  VideoTitleAudio v;
  v.carriage = kind == lum::DiscKind::AudioDvd ? AudioCarriage::Lpcm : AudioCarriage::Copy;
  const bool lpcm = a.carriage == AudioCarriage::Lpcm;
  // The track's refusal is not looked at here, so it must have been judged before: whatever is
  // neither LPCM nor DTS is stated as AC3. Bits are 0 for coded audio, so they cannot split a run
  // of like tracks into separate title sets.
  v.stated = {lpcm ? "pcm" : a.format == "DTS" ? "dts" : "ac3", a.channels, a.sample_rate, lpcm ? a.bits : 0};
  return v;
}

VideoTitleAudio dvd_audio_title_audio(const AuthoringTrack& track) {
  const TrackAudio a = inspect_track_audio(track.audio, lum::DiscKind::DvdAudio, PlayTime::Skipped);
  namespace lpcm = lum::dvd_video_lpcm;
  const int bits = a.bits > 16 ? 24 : 16;  // as the samples decode (MLP of 20 bits in 24)
  // All three must hold. Stereo at 96 kHz and 24 bits stays LPCM; six channels fail the first test
  // and 44.1 kHz the second, and both go to AC3.
  if (a.channels <= 2 && lpcm::is_carried_rate(a.sample_rate) && lpcm::fits(a.sample_rate, a.channels, bits))
    return {AudioCarriage::Lpcm, {"pcm", a.channels, a.sample_rate, bits}};
  // States the rate after encoding, 48 kHz, and not the source's own.
  return {AudioCarriage::Ac3, {"ac3", a.channels, 48000, 0}};
}

}  // namespace lumauth
