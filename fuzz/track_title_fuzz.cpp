// A track title from any file name: the name's bytes are outside input (a
// Linux name need not be valid text in any encoding).
#include <string>
#include <string_view>

#include "core/encoding.h"
#include "core/track_title.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view name(reinterpret_cast<const char*>(data), size);
  const std::string path = "/music/" + std::string(name) + ".wav";
  (void)lum::track_title_from_path(path, false);
  (void)lum::track_title_from_path(path, true);
  (void)lum::to_simplified_chinese(name);
  // The same name as adding a file from disk turns it into a path.
  const std::string from_disk = "/music/" + lum::utf8_to_gbk(name) + ".wav";
  (void)lum::track_title_from_path(from_disk, true);
  (void)lum::gbk_to_utf8(name);
  return 0;
}
