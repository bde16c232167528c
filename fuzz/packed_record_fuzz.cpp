// The packed record, as the settings file and the template entries are
// read: never more than the stated limit, and what it packs it unpacks.
#include <string>
#include <string_view>

#include "core/packed_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (size_t limit : {size_t(64 * 1024), size_t(16 << 20)}) {
    const std::string raw = lum::unpack_record(bytes, limit);
    if (raw.size() > limit) __builtin_trap();
  }
  // Any bytes survive the round trip.
  if (lum::unpack_record(lum::pack_record(bytes), size + 1) != bytes) __builtin_trap();
  return 0;
}
