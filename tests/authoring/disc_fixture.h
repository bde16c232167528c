#pragma once
// Disc folders as the disc maker leaves them, built at test time from the
// templates the program carries: the project with its placeholders filled,
// 曲目/ with short test tones, 图片/ with 720x576 pictures. Paths are GBK.
#include <unistd.h>

#include <QColor>
#include <QImage>
#include <QProcess>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/encoding.h"
#include "core/file_ops.h"
#include "project/fit_to_placeholder.h"
#include "project/project_format.h"
#include "project/project_templates.h"
#include "project/template_placeholders.h"
#include "support/build_tree.h"
#include "support/media_fixtures.h"

namespace lumauth::test {

namespace ph = lum::placeholder;
using lum::G;

struct FixtureTrack {
  std::string title;   // GBK tidy title ("Tone")
  std::string audio;   // GBK path of the copy in 曲目/
  std::string picture; // GBK path in 图片/, empty when none was made
};

struct FixtureDisc {
  std::string folder;   // ends with "/"
  std::string project;
  std::vector<FixtureTrack> tracks;
};

inline std::string two_digits(int t) { return (t < 10 ? "0" : "") + std::to_string(t); }

// ffmpeg arguments for a test tone of the disc kind's format.
inline QStringList codec_args(lum::DiscKind kind) {
  switch (kind) {
    case lum::DiscKind::DtsAudioDvd: return {"-c:a", "dca", "-strict", "-2", "-b:a", "1509000", "-f", "dts"};
    case lum::DiscKind::Ac3AudioDvd: return {"-c:a", "ac3", "-b:a", "448k", "-f", "ac3"};
    case lum::DiscKind::AudioDvd: return {"-c:a", "pcm_s16le", "-f", "wav"};
    case lum::DiscKind::DvdAudio: return {"-c:a", "mlp", "-strict", "-2", "-f", "mlp"};
  }
  return {};
}

inline QImage test_picture(int t) {
  QImage img(720, 576, QImage::Format_RGB888);
  img.fill(QColor::fromHsv((t * 47) % 360, 200, 200));
  return img;
}

// A DVD-lab disc of `seconds` long tones (a 5.1 tone for DTS and AC3, stereo
// for WAV), made in `parent` + `name` + "/". `pictures`: cover and track
// pictures in 图片/. The first tone is made once and copied.
inline FixtureDisc make_dal_disc(const std::string& parent, const std::string& name,
                                 lum::DiscKind kind, int tracks, double seconds = 1.0,
                                 bool pictures = true) {
  FixtureDisc disc;
  disc.folder = parent + name + "/";
  const std::string track_folder = disc.folder + G("曲目/");
  const std::string picture_folder = disc.folder + G("图片/");
  for (const std::string& f : {parent, disc.folder, track_folder, picture_folder}) lum::fs::make_folder(f);
  const std::string ext = lum::disc_kind_info(kind).track_extension;
  const std::string tone = disc.folder + "tone" + ext;
  const char* layout = kind == lum::DiscKind::AudioDvd ? "stereo" : "5.1(side)";
  if (!lum::media::make_tone(tone, layout, 48000, codec_args(kind), seconds)) return {};
  lum::ProjectFile project = lum::dal_template(tracks);
  for (int t = 1; t <= tracks; ++t) {
    FixtureTrack ft;
    ft.title = two_digits(t) + "." + "Tone " + std::to_string(t);
    const std::string fitted = lum::fit_to_placeholder(ph::dal_track_path(t), track_folder + ft.title);
    ft.audio = fitted + ext;
    lum::fs::copy_file(tone, ft.audio);
    if (pictures) {
      ft.picture = picture_folder + ft.title + ".jpg";
      test_picture(t).save(lum::media::q(ft.picture), "JPEG", 90);
    }
    bool song_done = false;
    for (lum::ProjectField& f : project.fields) {
      if (f.role == lum::ProjectRole::ButtonLabel && f.text == ph::dal_track_label(t))
        f.text = lum::fit_to_placeholder(f.text, ft.title);
      if ((f.role == lum::ProjectRole::Audio || f.role == lum::ProjectRole::AudioSource) &&
          f.text == ph::dal_track_path(t) + ".dts")
        f.text = fitted + ext;
      if (!song_done && f.role == lum::ProjectRole::SongTitle && f.text == ph::dal_song_title()) {
        f.text = lum::fit_to_placeholder(f.text, ft.title);
        song_done = true;
      }
    }
    disc.tracks.push_back(ft);
  }
  lum::fs::remove_file(tone);
  if (pictures) test_picture(0).save(lum::media::q(picture_folder + G("封面.jpg")), "JPEG", 90);
  disc.project = disc.folder + name + ".dal";
  lum::fs::write_file(disc.project, lum::write_project(project));
  return disc;
}

// A discWelder disc of MLP tones with its pictures and cover.
inline FixtureDisc make_wld_disc(const std::string& parent, const std::string& name, int tracks,
                                 double seconds = 0.5) {
  FixtureDisc disc;
  disc.folder = parent + name + "/";
  const std::string track_folder = disc.folder + G("曲目/");
  const std::string picture_folder = disc.folder + G("图片/");
  for (const std::string& f : {parent, disc.folder, track_folder, picture_folder}) lum::fs::make_folder(f);
  const std::string tone = disc.folder + "tone.mlp";
  if (!lum::media::make_tone(tone, "stereo", 48000, codec_args(lum::DiscKind::DvdAudio), seconds))
    return {};
  lum::ProjectFile project = lum::wld_template(tracks);
  const std::string cover = lum::fit_to_placeholder(ph::wld_cover_picture(), picture_folder + G("封面"));
  test_picture(0).save(lum::media::q(cover + ".jpg"), "JPEG", 90);
  for (int t = 1; t <= tracks; ++t) {
    FixtureTrack ft;
    ft.title = two_digits(t) + ".Tone " + std::to_string(t);
    const std::string fitted = lum::fit_to_placeholder(ph::wld_track_path(t), track_folder + ft.title);
    ft.audio = fitted + ".mlp";
    ft.picture = lum::fit_to_placeholder(ph::wld_track_picture(t), picture_folder + ft.title) + ".jpg";
    lum::fs::copy_file(tone, ft.audio);
    test_picture(t).save(lum::media::q(ft.picture), "JPEG", 90);
    for (lum::ProjectField& f : project.fields) {
      if (f.role == lum::ProjectRole::TrackTitle && f.text == ph::wld_track_title(t))
        f.text = lum::fit_to_placeholder(f.text, ft.title);
      if (f.role == lum::ProjectRole::Audio && f.text == ph::wld_track_path(t) + ".mlp") f.text = ft.audio;
      if (f.role == lum::ProjectRole::Picture && f.text == ph::wld_track_picture(t) + ".jpg")
        f.text = ft.picture;
      if (f.role == lum::ProjectRole::CoverPicture) f.text = cover + ".jpg";
    }
    disc.tracks.push_back(ft);
  }
  lum::fs::remove_file(tone);
  disc.project = disc.folder + name + ".wld";
  lum::fs::write_file(disc.project, lum::write_project(project));
  return disc;
}

// Makes the WAV at `path` `bytes` long, the rest silence: a hole, which
// costs no disk, inside the data chunk its header now states (readers
// then skip it, where a hole after the data would be read as chunks).
inline bool stretch_wav(const std::string& path, int64_t bytes) {
  std::string head = lum::fs::read_file(path, 4096).value_or("");
  const size_t data = head.find("data");
  if (head.compare(0, 4, "RIFF") != 0 || data == std::string::npos || bytes > int64_t(UINT32_MAX)) return false;
  const auto put32 = [&](size_t at, uint64_t value) {
    for (int i = 0; i < 4; ++i) head[at + i] = static_cast<char>(value >> (8 * i));
  };
  put32(4, uint64_t(bytes) - 8);
  put32(data + 4, uint64_t(bytes) - data - 8);
  const std::string native = lum::gbk_to_utf8(path);
  FILE* f = std::fopen(native.c_str(), "r+b");
  if (!f) return false;
  const bool written = std::fwrite(head.data(), 1, data + 8, f) == data + 8;
  return std::fclose(f) == 0 && written && ::truncate(native.c_str(), bytes) == 0;
}

// Runs a built stand-in; its exit status (-1 when it did not run), stderr and stdout.
struct StandInRun {
  int status = -1;
  std::string err;
  std::string out;
};
inline StandInRun run_stand_in(const char* exe, const QStringList& args, int timeout_ms = 300000) {
  QProcess p;
  p.start(QString::fromStdString(lum::testing::authoring_dir()) + "/" + exe, args);
  StandInRun r;
  if (!p.waitForFinished(timeout_ms)) {
    p.kill();
    p.waitForFinished();
    return r;
  }
  r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.err = p.readAllStandardError().toStdString();
  r.out = p.readAllStandardOutput().toStdString();
  return r;
}

// Output of a reader program (lsdvd, ffprobe, isoinfo).
inline std::string output_of(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(120000);
  return p.readAllStandardOutput().toStdString();
}

}  // namespace lumauth::test
