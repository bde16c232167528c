#pragma once
// JPEG qualities of the pictures captured from the design canvas, in one
// place: 批量做图 and making a disc write the same cover but their track
// pictures at different qualities.
namespace lum {

inline constexpr int kCoverQuality = 100;             // 封面.jpg, either way
inline constexpr int kBatchTrackPictureQuality = 96;  // a track's picture by 批量做图
inline constexpr int kDiscTrackPictureQuality = 97;   // a track's picture on a disc

}  // namespace lum
