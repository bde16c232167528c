/*
 * Sorts a byte count into the smallest DVD kind that holds it and turns counts into message text,
 * with audio_bytes giving a sum to judge before an image exists.
 */
#include "disc_capacity.h"

#include <algorithm>
#include <cstdio>

#include "core/file_ops.h"

namespace lumauth {

DiscFit disc_fit(uint64_t bytes) {
  if (bytes <= kDvd5Bytes) return DiscFit::Dvd5;
  return bytes <= kDvd9Bytes ? DiscFit::Dvd9 : DiscFit::NoDvd;
}

std::string size_text(uint64_t bytes) {
  char text[32];
  if (bytes < (1ull << 30))
    std::snprintf(text, sizeof text, "%.1f MiB", double(bytes) / double(1ull << 20));
  else
    std::snprintf(text, sizeof text, "%.2f GiB", double(bytes) / double(1ull << 30));
  return text;
}

std::string capacity_text(uint64_t bytes) {
  switch (disc_fit(bytes)) {
    case DiscFit::Dvd5: return {};
    case DiscFit::Dvd9:
      return "超过单层DVD（DVD-5，" + size_text(kDvd5Bytes) + "）的容量，要刻在双层DVD（DVD-9）上";
    case DiscFit::NoDvd:
      return "超过双层DVD（DVD-9，" + size_text(kDvd9Bytes) + "）的容量，没有装得下的DVD";
  }
  return {};
}

uint64_t audio_bytes(const AuthoringDisc& disc) {
  uint64_t bytes = 0;
  // A track without audio adds nothing, and a size below zero counts as 0, since the cast to
  // unsigned would make it huge.
  for (const AuthoringTrack& t : disc.tracks)
    if (!t.audio.empty()) bytes += uint64_t(std::max<int64_t>(0, lum::fs::size_of(t.audio)));
  return bytes;
}

}  // namespace lumauth
