#pragma once
// What a disc folder holds beside its project file, as the project names it
// and the authoring programs look for it (UTF-8; folders end with "/").
namespace lum::disc_layout {

inline constexpr const char* kTrackCopies = "曲目/";      // the track copies
inline constexpr const char* kPictures = "图片/";         // cover and track pictures
inline constexpr const char* kCoverName = "封面";         // in kPictures, + kPictureExtension
inline constexpr const char* kPictureExtension = ".jpg";
inline constexpr const char* kTrackList = "曲目列表.txt"; // in kTrackCopies

}  // namespace lum::disc_layout
