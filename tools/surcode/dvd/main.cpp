// Stand-in for SurCode DVD DTS. eac3to's DTS encoding stands for it; what
// the program needs of it is that it is installed and shows its window.
#include "surcode/common/encoder_window.h"

int main() {
  lumt::surcode::EncoderWindowSpec spec;
  spec.title = "SurCode DVD DTS Encoder";
  spec.idle_status = "DTS for DVD-Video is encoded by eac3to with this installation.";
  return run_encoder_window(spec);
}
