#pragma once
// Writing a disc image from an opened project. A DVD-lab disc becomes a
// DVD-Video (titles, menus, VIDEO_TS by dvdauthor); a discWelder disc a
// DVD-Audio with a DVD-Video zone. Both are ISO 9660 with the UDF bridge,
// written by our own image writer. The work is done in a hidden folder beside
// the image, and the image is moved to its name only when complete: a failed
// or cancelled run leaves nothing under that name, nor its work files.
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include <QString>

#include "authoring_disc.h"

namespace lumauth {

struct ImageRun {
  std::string image;       // GBK path of the image to write
  std::string background;  // DVD-lab: the menu background (GBK path); empty: the cover
  const std::atomic<bool>* cancel = nullptr;
  // Fraction done (0..1) and what is being done (UTF-8).
  std::function<void(double, const std::string&)> progress;
};

struct ImageResult {
  bool ok = false;
  bool cancelled = false;
  std::string error;   // UTF-8
  std::string notice;  // UTF-8: what the user must know of a made image (the disc it needs)
  // UTF-8: the image played as a player plays it, a line a step (a button
  // pressed, a title played to its end) with what it led to.
  std::vector<std::string> played;
};

// DVD-lab: the project's name + ".iso" beside the project. discWelder: the
// same name beside the disc folder, whose whole content the image holds.
std::string default_image_path(const AuthoringDisc& disc);

// The ISO volume name: the disc name's letters and digits in capitals (at
// most 32), else the project's own volume name, else LUMAREST.
std::string volume_name_for(const AuthoringDisc& disc);

// Every reason the disc cannot be imaged as it stands (missing, unreadable
// or outside files, pictures that do not read whole, audio a DVD cannot
// carry, more audio than a DVD holds), one line each; empty when it can.
std::vector<std::string> image_problems(const AuthoringDisc& disc);

ImageResult make_dvd_video_image(const AuthoringDisc& disc, const ImageRun& run);

// "第3首（标题）", how messages name a track.
std::string track_name(const AuthoringTrack& t);

class ImageWork;
class Progress;
// Writes the image, complete, as `iso` in the work folder `work`; its
// stages of `progress` run from 0.02 to the end.
using ImageBuild = std::function<ImageResult(const ImageWork& work, const QString& iso, const std::string& volume,
                                             const std::atomic<bool>& cancel, Progress& progress)>;
// An image `build` writes, once the disc has no problems (else refused
// under `heading`) and the image's name is none of the project's files;
// made in a work folder beside the image like every image, and given its
// name once complete, unless a source changed meanwhile, no DVD holds it
// or it was stopped: once it has its name, the run has succeeded.
ImageResult make_image_in_steps(const AuthoringDisc& disc, const ImageRun& run,
                                const std::string& heading, const ImageBuild& build);

}  // namespace lumauth
