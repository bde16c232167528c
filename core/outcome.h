#pragma once
// How one piece of a command's work ended, told the same way by every
// command: done; failed, with what the user reads of why; or stopped by the
// user (停止), when nothing of it is kept and no fault is its source's.
#include <string>
#include <utility>

namespace lum {

class Outcome {
 public:
  enum class End { Done, Failed, Stopped };

  static Outcome done() { return Outcome(End::Done, {}); }
  static Outcome failed(std::string why = {}) { return Outcome(End::Failed, std::move(why)); }
  static Outcome stopped() { return Outcome(End::Stopped, {}); }

  End end() const { return end_; }
  bool is_done() const { return end_ == End::Done; }
  bool is_failed() const { return end_ == End::Failed; }
  bool is_stopped() const { return end_ == End::Stopped; }
  // Why it failed (GBK in the commands, as the rest of their texts); empty otherwise.
  const std::string& why() const { return why_; }

 private:
  Outcome(End end, std::string why) : end_(end), why_(std::move(why)) {}
  End end_;
  std::string why_;
};

}  // namespace lum
