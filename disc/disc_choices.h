#pragma once
// The disc window's other option boxes as data: sound types, capacities and
// picture modes, with what a capacity allows.
#include <array>
#include <string>

#include "project/disc_kind.h"

namespace lum {

// Position of the item in "声音类型选择" plus one.
enum class SoundType : int { Surround = 1, Stereo = 2, Mixed = 3 };
// Position of the item in "光碟容量选择" plus one.
enum class DiscCapacity : int { Dvd5 = 1, Dvd9 = 2 };

// Item texts (UTF-8) of the other option boxes, in box order.
inline constexpr std::array<const char*, 3> kSoundTypeItems = {"环绕声碟片", "立体声碟片",
                                                              "混合声碟片"};
inline constexpr std::array<const char*, 2> kCapacityItems = {"DVD5", "DVD9"};
inline constexpr std::array<const char*, 5> kPictureModeItems = {
    "无背景图模式", "单一背景模式", "随机背景模式", "按曲目换背景", "按曲目换图片"};

// Admission stops when the running total of track sizes, in GB of 2^30
// bytes, reaches this: 4.1 for DVD5, 7.2 for DVD9.
double capacity_limit_gb(DiscCapacity capacity);
// What the disc really holds for files, in GiB: 4.38 for DVD5, 7.95 for
// DVD9. Admission may pass it (it ends after the track that reaches the
// limit above, whatever its size), so the user is warned.
double disc_holds_gib(DiscCapacity capacity);

// The album title a kind starts with, "5.1环绕声" ahead of it on a surround
// disc (GBK).
std::string default_album_title(DiscKind kind, SoundType sound);

}  // namespace lum
