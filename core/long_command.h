#pragma once
// While one long command runs, the window keeps handling events, so the user
// can press another command's button. Such a second command must not start:
// it would share the list rows and the tool runner with the first.
namespace lum {

class LongCommand {
 public:
  explicit LongCommand(bool& running) : running_(running), owner_(!running) {
    if (owner_) running_ = true;
  }
  ~LongCommand() {
    if (owner_) running_ = false;
  }
  LongCommand(const LongCommand&) = delete;
  LongCommand& operator=(const LongCommand&) = delete;
  // False when another long command is already running: return at once.
  explicit operator bool() const { return owner_; }

 private:
  bool& running_;
  bool owner_;
};

}  // namespace lum
