#pragma once
// Images for burning tests, made at test time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <random>
#include <string>

#include "burn/image_file.h"
#include "core/encoding.h"
#include "core/file_ops.h"

namespace lumauth::test {

// An image of `sectors` sectors, each a pattern of its own, with the
// primary volume descriptor that says its size: enough of an ISO volume
// for the burner, which reads nothing else of it. `sparse`: the sectors
// after the descriptor are a hole (big images that cost no disk).
inline std::string make_image(const std::string& path, int64_t sectors, bool sparse = false) {
  std::string head(17 * kDiscSector, '\0');
  std::mt19937 random(static_cast<unsigned>(sectors));
  for (char& c : head) c = static_cast<char>(random());
  std::string pvd(kDiscSector, '\0');
  pvd[0] = 1;
  pvd.replace(1, 5, "CD001");
  for (int i = 0; i < 4; ++i) pvd[80 + i] = static_cast<char>(sectors >> (8 * i));
  pvd[128] = 0x00, pvd[129] = 0x08;  // 2048, little-endian
  head.replace(16 * kDiscSector, kDiscSector, pvd);
  std::string body;
  if (!sparse) {
    body.resize(static_cast<size_t>((sectors - 17) * kDiscSector));
    for (char& c : body) c = static_cast<char>(random());
  }
  EXPECT_TRUE(lum::fs::write_file(path, head + body));
  if (sparse) {
    EXPECT_EQ(::truncate(lum::gbk_to_utf8(path).c_str(), sectors * kDiscSector), 0);
  }
  return path;
}

inline std::string contents(const std::string& path) { return lum::fs::read_file(path, 1 << 30).value_or(""); }

}  // namespace lumauth::test
