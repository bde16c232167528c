#pragma once
// Verifying a burn as burners do: the written disc read back, sector by
// sector, and every sector the image has compared with the image's own.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "burn/burn_status.h"
#include "burn/drive.h"

namespace lumauth {

using BurnListener = std::function<void(const BurnStatus&)>;

struct VerifyReport {
  bool ok = false;
  bool stopped = false;
  int64_t sectors = 0;               // the image's sectors
  int64_t bad = 0;                   // sectors that differ, or that could not be read
  std::vector<int64_t> first_bad;    // the first of them, by sector number
  std::string message;               // UTF-8: the outcome in a sentence
};

// Reads the disc in `drive` back and compares it with `image` (GBK).
VerifyReport verify_written(const Drive& drive, const std::string& image, const std::atomic<bool>& stop,
                            const BurnListener& listener);
// The same on a drive not yet grabbed.
VerifyReport verify_drive(const DriveChoice& drive, const std::string& image, const std::atomic<bool>& stop,
                          const BurnListener& listener);

}  // namespace lumauth
