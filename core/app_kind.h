#pragma once
// The desktop applications the program drives, by name. Their paths are
// found at start-up (core/installed_apps.h).
namespace lum {

// Positions in InstalledApps::paths, plus one.
enum class AppKind : int {
  SurCodeCdProDts = 1,
  SurCodeDvdDts = 2,
  SurCodeMlp = 3,
  DiscWelderChrome = 4,
  DvdLabPro = 5,
};
inline constexpr int kAppKindCount = 5;

}  // namespace lum
