/*
 * Gathers picture paths into a pool and picks from it by name or at random; an empty string means
 * no picture.
 */
#include "designer/picture_pool.h"

#include <chrono>
#include <random>
#include <set>

#include "core/gbk_text.h"
#include "core/paths.h"

namespace lum {

const char* const kPicturePatterns[4] = {"*.bmp", "*.jpg", "*.gif", "*.jpge"};

std::vector<std::string> picture_pool(const std::string& folder, const WalkPump& pump) {
  std::vector<std::string> pool;
  std::set<std::string> seen;
  for (const char* pattern : kPicturePatterns) {
    std::vector<std::string> found;
    std::string start = folder;
    find_files(start, pattern, found, true, pump);
    // Paths are compared as whole strings; insert() keeps its own copy, so the path can then be
    // moved into the pool.
    for (auto& f : found)
      if (seen.insert(f).second) pool.push_back(std::move(f));
  }
  return pool;
}

std::string picture_base_name(std::string_view path) {
  std::string name = file_name_of(path);
  // Positions count from 1 here: "song.live.mp3" gives 10, and the first 9 characters,
  // "song.live", are returned.
  int dot = text::find_last(name, ".");
  if (dot <= 0) return {};
  return name.substr(0, static_cast<size_t>(dot - 1));
}

std::string find_track_picture(const std::vector<std::string>& pool, std::string_view track_path) {
  std::string base = picture_base_name(track_path);
  if (base.empty()) return {};
  // In a pool built by picture_pool(), a .bmp therefore wins over a .jpg of the same name.
  for (const auto& entry : pool)
    if (picture_base_name(entry) == base) return entry;
  return {};
}

std::string pick_random_picture(const std::vector<std::string>& pool) {
  if (pool.empty()) return {};
  // Seeded from the clock before each pick.
  std::mt19937_64 gen(static_cast<uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count()));
  // Both bounds are inclusive; without the check for an empty pool, size() - 1 would wrap around.
  std::uniform_int_distribution<size_t> pick(0, pool.size() - 1);
  return pool[pick(gen)];
}

}  // namespace lum
