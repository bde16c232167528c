/*
 * Collects the encoder's settings from the current user's registry key, converting the stored GBK
 * text to UTF-8. The assignment keeps its default of -1 unless a four-byte DWORD is present.
 */
#include "surcode/common/encoder_options.h"

#include "core/encoding.h"
#include "platform/registry_store.h"

namespace lumt::surcode {

EncoderOptions read_encoder_options(lum::RegistryStore& store, const std::string& key) {
  using lum::RegistryRoot;
  using lum::RegistryView;
  EncoderOptions o;
  auto text = [&](const std::string& name) {
    return lum::gbk_to_utf8(store.read_string(RegistryRoot::CurrentUser, RegistryView::Default, key, name));
  };
  // Value names count from 1: kL (0) reads WAVEFILE1 and kLFE (5) reads WAVEFILE6.
  for (int s = 0; s < kSpeakers; ++s) o.channels[s] = text("WAVEFILE" + std::to_string(s + 1));
  o.output = text("WAVEFILE7");
  auto v = store.value(RegistryRoot::CurrentUser, RegistryView::Default, key, "CURRENTASSIGNMENT");
  if (v && v->type == lum::RegistryType::Dword && v->data.size() == 4) {
    uint32_t code = 0;
    for (int i = 0; i < 4; ++i) code |= static_cast<uint32_t>(static_cast<unsigned char>(v->data[i])) << (8 * i);
    // Codes above 1000 become -1, which also keeps large DWORDs out of the int.
    o.assignment = code > 1000 ? -1 : static_cast<int>(code);
  }
  return o;
}

}  // namespace lumt::surcode
