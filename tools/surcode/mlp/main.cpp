// Stand-in for SurCode MLP: encodes the speaker files named in its options
// losslessly into MLP with the channel assignment it is given.
#include "common/tool_failure.h"
#include "surcode/common/channel_files.h"
#include "surcode/common/encoder_window.h"
#include "surcode/common/mlp_stream.h"

int main() {
  using namespace lumt::surcode;
  EncoderWindowSpec spec;
  spec.title = "MLP Encoder";
  spec.registry_key = kMlpOptionsKey;
  spec.idle_status = "Ready: press Encode";
  spec.encode = [](const EncoderOptions& o, EncodeProgress& progress) {
    if (o.assignment < 0) lumt::fail("no channel assignment is set");
    ChannelFiles input(o.channels);
    encode_mlp(input, o.assignment, o.output, progress);
  };
  return run_encoder_window(spec);
}
