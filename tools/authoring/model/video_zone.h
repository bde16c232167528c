#pragma once
// The VIDEO_TS zone of a disc, written by dvdauthor in the work folder: a
// title per track (its picture, still, for the track's play time, with its
// audio as the title's audio says), the menu pages, then VIDEO_TS. A
// DVD-lab disc is only this zone; a DVD-Audio disc has it beside its audio
// zone, so that it plays in every DVD player.
#include <QImage>
#include <QString>
#include <atomic>
#include <functional>
#include <string>

#include "authoring_disc.h"
#include "dvdauthor_xml.h"
#include "image_steps.h"
#include "track_audio.h"
#include "work_folder.h"

namespace lumauth {

// How a track's title carries its audio, and how its title set states it.
struct VideoTitleAudio {
  AudioCarriage carriage = AudioCarriage::Copy;
  TitleSetAudio stated;
};
using VideoTitleAudioOf = std::function<VideoTitleAudio(const AuthoringTrack&)>;

// Shares of the bar: titles up to `titles_end`, menus to `menus_end`,
// dvdauthor to `end`.
struct VideoZoneStages {
  double begin = 0, titles_end = 0, menus_end = 0, end = 0;
};

class VideoZone {
 public:
  // `destination`: the folder, relative to the work folder, that gets VIDEO_TS.
  VideoZone(const AuthoringDisc& disc, const ImageWork& work, const QString& destination,
            const VideoTitleAudioOf& audio_of, const std::atomic<bool>& cancel, Progress& progress);
  ImageResult write(const VideoZoneStages& stages, const std::string& background);

 private:
  ImageResult make_titles(double from, double to);
  ImageResult make_menus(const std::string& background);
  ImageResult make_menu_page(const MenuPageLayout& page, const QImage& background);
  ImageResult author_video_ts();

  const AuthoringDisc& disc_;
  const ImageWork& work_;
  const VideoTitleAudioOf& audio_of_;
  const std::atomic<bool>& cancel_;
  Progress& progress_;
  DvdLayout layout_;
  std::vector<AudioCarriage> carriages_;
};

// A DVD-lab disc's titles: the audio unchanged, or a WAV's samples as LPCM.
VideoTitleAudio dvd_lab_title_audio(const AuthoringTrack& track, lum::DiscKind kind);
// A DVD-Audio disc's titles: stereo at 48 or 96 kHz as LPCM, sample for
// sample; anything else (MLP 5.1, 44.1 kHz ...) as AC3 at 48 kHz.
VideoTitleAudio dvd_audio_title_audio(const AuthoringTrack& track);

}  // namespace lumauth
