/*
 * Maps the chosen capacity, kind and sound to limits and a starting title; a capacity other than
 * Dvd9 gets the DVD5 figures.
 */
#include "disc/disc_choices.h"

#include "core/encoding.h"

namespace lum {

namespace {
constexpr const char* kSurroundPrefix = "5.1环绕声";
}  // namespace

double capacity_limit_gb(DiscCapacity capacity) {
  return capacity == DiscCapacity::Dvd9 ? 7.2 : 4.1;
}

double disc_holds_gib(DiscCapacity capacity) {
  return capacity == DiscCapacity::Dvd9 ? 7.95 : 4.38;
}

std::string default_album_title(DiscKind kind, SoundType sound) {
  std::string title = G(disc_kind_info(kind).default_album_title);
  // A Mixed disc keeps the plain title, as Stereo does.
  if (sound == SoundType::Surround) title = G(kSurroundPrefix) + title;
  return title;
}

}  // namespace lum
