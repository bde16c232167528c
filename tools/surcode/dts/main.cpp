// Stand-in for SurCode CD Pro DTS: encodes the speaker files named in its
// options into DTS for music CDs.
#include "surcode/common/channel_files.h"
#include "surcode/common/dts_cd_stream.h"
#include "surcode/common/encoder_window.h"

int main() {
  using namespace lumt::surcode;
  EncoderWindowSpec spec;
  spec.title = "DTS Encoder";
  spec.registry_key = kDtsOptionsKey;
  spec.idle_status = "Ready: press Encode";
  spec.encode = [](const EncoderOptions& o, EncodeProgress& progress) {
    ChannelFiles input(o.channels);
    encode_dts_cd(input, o.output, progress);
  };
  return run_encoder_window(spec);
}
