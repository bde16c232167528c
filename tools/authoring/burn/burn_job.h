#pragma once
// Burning an image: refused before anything is written when it cannot go
// well, then written (blanking first where the user agreed), then verified
// by reading the disc back. Runs on the caller's thread and tells its
// progress through the listener; `stop` ends it cleanly at any point.
#include <atomic>
#include <optional>
#include <string>

#include "burn/drive.h"
#include "burn/image_file.h"
#include "burn/verify.h"

namespace lumauth {

struct BurnRequest {
  std::string image;  // GBK
  DriveChoice drive;
  // The image as it was checked; a file that is no longer that one is refused.
  std::optional<ImageIdentity> checked;
  int speed = 0;  // kB/s; 0: as fast as the drive writes
  bool simulate = false;
  bool verify = true;
  bool blank_first = false;  // the user agreed to blank a disc that holds data
};

// How a burn ended, in one place.
enum class BurnEnd { Done, Refused, Failed, Stopped };
// Why one was refused before anything was written.
enum class Refusal { None, ImageMissing, ImageChanged, NoDrive, DriveIsImage, NoMedium, NotBlank, TooSmall, Unusable };

struct BurnReport {
  BurnEnd end = BurnEnd::Failed;
  Refusal refusal = Refusal::None;
  bool can_blank = false;  // NotBlank: the disc can be blanked, so ask
  std::string message;     // UTF-8
  std::optional<VerifyReport> verify;
};

BurnReport burn_image(const BurnRequest& request, const std::atomic<bool>& stop, const BurnListener& listener);

}  // namespace lumauth
