#pragma once
// The desktop applications the program drives, by name. Their paths are
// found at start-up and kept in the run's state.
namespace lum {

// Positions in the discovered application paths, plus one.
enum class AppKind : int {
  SurCodeCdProDts = 1,
  SurCodeDvdDts = 2,
  SurCodeMlp = 3,
  DiscWelderChrome = 4,
  DvdLabPro = 5,
};
inline constexpr int kAppKindCount = 5;

}  // namespace lum
