#pragma once
// Tool runners for tests of the probe and conversion commands: one that
// records commands and plays a script instead of running tools, and one that
// wraps a real runner to act after each run (to press "stop", say).
#include <functional>
#include <string>
#include <vector>

#include "core/i_tool_runner.h"

namespace lum::doubles {

// Records every command; `script` decides what the "tool" prints (and may
// make files), `ending` how it ends. Without a script a run prints nothing;
// without an ending it exits with 0.
class ScriptRunner : public IToolRunner {
 public:
  struct Run {
    std::string text;
    bool capture;
  };
  std::vector<Run> runs;
  std::function<std::string(const ToolCommand&)> script;
  std::function<ToolEnd(const ToolCommand&)> ending;
  // What the command listens with; a script calls it to play a tool's
  // progress reports.
  std::function<void(int)> listener;

  ToolResult execute(const ToolCommand& command, bool capture) override {
    runs.push_back({command.text(), capture});
    std::string out = script ? script(command) : std::string();
    return {capture ? out : std::string(), ending ? ending(command) : ToolEnd::exited(0)};
  }
  void set_progress_listener(std::function<void(int)> l) override { listener = std::move(l); }
  int stops = 0;  // how often the command asked to end the running tool
  void stop_running_tool() override { ++stops; }
  std::vector<std::string> texts() const {
    std::vector<std::string> t;
    for (const auto& r : runs) t.push_back(r.text);
    return t;
  }
};

// Wraps another runner and calls a hook after each run (to press "stop"
// during a given tool run, say).
class HookedRunner : public IToolRunner {
 public:
  explicit HookedRunner(IToolRunner& inner) : inner_(inner) {}
  std::function<void(const ToolCommand&)> after;
  std::vector<std::string> texts;
  ToolResult execute(const ToolCommand& command, bool capture) override {
    texts.push_back(command.text());
    ToolResult result = inner_.execute(command, capture);
    if (after) after(command);
    return result;
  }
  void set_progress_listener(std::function<void(int)> listener) override {
    inner_.set_progress_listener(std::move(listener));
  }
  void stop_running_tool() override { inner_.stop_running_tool(); }

 private:
  IToolRunner& inner_;
};

}  // namespace lum::doubles
