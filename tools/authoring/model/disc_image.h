#pragma once
// Writing a disc image from an opened project. A DVD-lab disc becomes a
// DVD-Video (titles, menus, VIDEO_TS by dvdauthor, ISO 9660 with the UDF
// bridge by genisoimage); a discWelder disc becomes an ISO 9660 + UDF image
// of its folder with the project. The work is done in a hidden folder beside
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
  std::string error;  // UTF-8
};

// DVD-lab: the project's name + ".iso" beside the project. discWelder: the
// same name beside the disc folder, whose whole content the image holds.
std::string default_image_path(const AuthoringDisc& disc);

// The ISO volume name: the disc name's letters and digits in capitals (at
// most 32), else the project's own volume name, else LUMAREST.
std::string volume_name_for(const AuthoringDisc& disc);

// Every reason the disc cannot be imaged as it stands (missing or unreadable
// files, audio a DVD cannot carry), one line each; empty when it can.
std::vector<std::string> image_problems(const AuthoringDisc& disc);

ImageResult make_dvd_video_image(const AuthoringDisc& disc, const ImageRun& run);

// "第3首（标题）", how messages name a track.
std::string track_name(const AuthoringTrack& t);

class ImageWork;
class Progress;
// Writes the files of an image under `root` (the folder "disc" of the work
// folder `work`) and adds the genisoimage options they need; its stages of
// `progress` run from 0.02 to kBuiltImageFilesEnd.
inline constexpr double kBuiltImageFilesEnd = 0.9;
using ImageBuild = std::function<ImageResult(const QString& root, const ImageWork& work,
                                             const std::atomic<bool>& cancel, Progress& progress,
                                             std::vector<std::string>& options)>;
// Fills in what only the laid-out image tells, in the work folder's image
// (its path given) before it takes its name; the reason (UTF-8) it could
// not, or empty.
using ImageFinish = std::function<std::string(const QString& iso)>;
// An image of what `build` writes, once the disc has no problems (else
// refused under `heading`); made in the work folder like every image.
ImageResult make_built_image(const AuthoringDisc& disc, const ImageRun& run, const std::string& heading,
                             const ImageBuild& build, const ImageFinish& finish = {});

}  // namespace lumauth
