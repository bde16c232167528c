#pragma once
// What a DVD holds, and what a disc maker is told of an image larger than
// a single-layer disc. An image a dual-layer disc holds is made, with the
// word that it needs one; one that no DVD holds is not made at all, since
// it could never be burned. The audio alone tells that before any work:
// every image carries each track's audio at least once.
#include <cstdint>
#include <string>

#include "authoring_disc.h"

namespace lumauth {

// The smallest of each kind, in bytes: DVD-R (2,295,104 sectors) and DVD-R
// DL (4,171,712 sectors); DVD+R and DVD+R DL hold a little more.
inline constexpr uint64_t kDvd5Bytes = 2'295'104ull * 2048;
inline constexpr uint64_t kDvd9Bytes = 4'171'712ull * 2048;

enum class DiscFit { Dvd5, Dvd9, NoDvd };
DiscFit disc_fit(uint64_t bytes);

// "4.38 GiB", below a GiB "350.2 MiB".
std::string size_text(uint64_t bytes);
// What `bytes` need, after "…有X GiB，": empty when a DVD-5 holds them,
// else which disc does, or that none does (UTF-8).
std::string capacity_text(uint64_t bytes);

// The bytes of the tracks' audio files, which the image holds at least.
uint64_t audio_bytes(const AuthoringDisc& disc);

}  // namespace lumauth
