#pragma once
// Progress of a long conversion, told to whoever runs the tool: lines
// "progress N" (N = 0..100, whole per cent) on standard error, each written
// whole by one write() at the start of a line, at most five a second and
// only when N grew, ending with "progress 100" once the output is complete.
// The program's runner takes these lines out of the text it captures, so
// reports and error lines read exactly as without them. Setting
// LUMAREST_PROGRESS=off in the environment silences them (for measuring
// what they cost).
#include <chrono>
#include <cstdint>

namespace lumt {

class ProgressReport {
 public:
  // `total`: units of work in the whole run (samples, say); 0 when unknown,
  // which leaves only the final line.
  explicit ProgressReport(double total);
  // `done` units so far (a running total, not a step).
  void advance(double done) {
    if (!enabled_ || total_ <= 0 || done < next_due_) return;
    report_if_due(done);
  }
  // The run is complete: "progress 100".
  void finish();

 private:
  void report_if_due(double done);
  void write_line(int percent);

  bool enabled_;
  double total_;
  double next_due_ = 0;  // units at which the next whole per cent is reached
  int last_ = -1;
  std::chrono::steady_clock::time_point last_time_{};
};

// The word that starts every progress line.
constexpr const char* kProgressWord = "progress";

}  // namespace lumt
