#pragma once
// The window of a SurCode stand-in, on plain Xlib so that each of its parts
// is an X window of its own carrying its text as its name: an "Encode"
// button, the total time, two displays counting up to it while the encoding
// runs (off the window's thread), and a status line.
#include <functional>
#include <string>

#include "surcode/common/encode_progress.h"
#include "surcode/common/encoder_options.h"

namespace lumt::surcode {

struct EncoderWindowSpec {
  std::string title;         // the main window's title
  std::string registry_key;  // where the options are read at start; empty: no encoder
  std::string idle_status;   // the status line before anything happens
  // Runs on the encoding thread: reads the inputs, writes options.output.
  // Fails (ToolFailure) with the message the status line shows.
  std::function<void(const EncoderOptions&, EncodeProgress&)> encode;
};

// Shows the window until it is closed or the process is asked to end (an
// encoding under way is then abandoned and leaves no output). Returns the
// process's exit status.
int run_encoder_window(const EncoderWindowSpec& spec);

// "HH:MM:SS.cc" for `samples` at `rate`.
std::string time_display(int64_t samples, int rate);

}  // namespace lumt::surcode
