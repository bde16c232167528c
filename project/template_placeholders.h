#pragma once
// The placeholder texts that every project template carries and that making
// a disc replaces, each by a text of exactly the same byte length. All texts
// are GBK; the backslashes belong to the texts, they are not path separators
// of this system.
//
// DVD-lab projects (".dal"), n tracks, m = ceil(n / 16) menu pages:
//   dal_track_label(t)   31 bytes  once per track (its button on the menu)
//   dal_song_title       42 bytes  once per track, in track order
//   dal_track_path(t)    82 bytes  twice per track, each followed by ".dts"
//   dal_album_title      30 bytes  once per track and once per page (n + m)
//   credit_line          31 bytes  once per track
// discWelder projects (".wld"), n tracks:
//   wld_track_title(t)   29 bytes  twice per track
//   wld_track_path(t)    90 bytes  once per track, followed by ".mlp"
//   wld_track_picture(t) 90 bytes  once per track, followed by ".jpg"
//   wld_cover_picture    90 bytes  twelve times, each followed by ".jpg"
// The base paths occur only inside these placeholders, and ".dts" only after
// a DVD-lab track path.
#include <cstddef>
#include <string>

namespace lum::placeholder {

inline constexpr size_t kDalTrackLabelBytes = 31;
inline constexpr size_t kDalSongTitleBytes = 42;
inline constexpr size_t kDalTrackPathBytes = 82;
inline constexpr size_t kDalAlbumTitleBytes = 30;
inline constexpr size_t kCreditLineBytes = 31;
inline constexpr size_t kWldTrackTitleBytes = 29;
inline constexpr size_t kWldPathBytes = 90;  // track path, track picture, cover picture
inline constexpr int kWldCoverReferences = 12;
inline constexpr int kDalTracksPerPage = 16;
inline constexpr int kDalMaxTracks = 99;
inline constexpr int kWldMaxTracks = 192;

// "E:\DTS_Music\光碟\5.1DTS-Audio-DVD\" and "E:\DTS_Music\光碟\5.1DVD-Audio\001\",
// 35 bytes each.
const std::string& dal_base_path();
const std::string& wld_base_path();

// The track number with three digits ("001"), then 28 letters "c".
std::string dal_track_label(int track);
// "歌曲名称" four times, then "歌".
const std::string& dal_song_title();
// dal_base_path, "曲目\", the three-digit number, 39 letters "q".
std::string dal_track_path(int track);
// "5.1环绕声DTS-Audio-DVD音乐光碟".
const std::string& dal_album_title();
// The program's credit on every track screen of a DVD-lab disc.
const std::string& credit_line();

// The three-digit number, then 26 letters "c".
std::string wld_track_title(int track);
// wld_base_path, "曲目\", the three-digit number, 47 letters "q".
std::string wld_track_path(int track);
// wld_base_path, "图片\", the three-digit number, 47 letters "t".
std::string wld_track_picture(int track);
// wld_base_path, "图片\", 50 letters "f".
const std::string& wld_cover_picture();

// The texts that follow the path placeholders.
inline constexpr const char* kDalTrackExtension = ".dts";
inline constexpr const char* kWldTrackExtension = ".mlp";
inline constexpr const char* kPictureExtension = ".jpg";

}  // namespace lum::placeholder
