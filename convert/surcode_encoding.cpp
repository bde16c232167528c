#include "convert/surcode_encoding.h"

#include <algorithm>
#include <array>
#include <chrono>

#include "convert/conversion_target.h"
#include "convert/surcode_options.h"
#include "convert/tool_commands.h"
#include "core/encoding.h"
#include "core/event_wait.h"
#include "core/file_ops.h"
#include "core/output_tree.h"
#include "core/paths.h"
#include "platform/registry_delete.h"

namespace lum {

namespace {

using Window = IDesktopApps::Window;
using Clock = std::chrono::steady_clock;

struct SurCodeApp {
  AppKind kind;
  const char* window_title;
  const char* registry_key;
  TargetId target;  // where the output goes and how it is named
  const char* extracting;  // progress texts after the title, UTF-8
  const char* encoding;
};

const SurCodeApp kDtsApp{AppKind::SurCodeCdProDts, kDtsWindowTitle, kDtsOptionsKey, TargetId::DtsCd,
                         "：正在提取音轨数据……", "：正在转为DTS CD格式，请耐心等候……"};
const SurCodeApp kMlpApp{AppKind::SurCodeMlp, kMlpWindowTitle, kMlpOptionsKey, TargetId::Mlp,
                         "：正提取音轨数据……", "：正在转为MLP格式，请耐心等候……"};

constexpr int kStartPauseMs = 500;
constexpr int kLookupPauseMs = 100;
constexpr int kLookupRetries = 51;
constexpr int kPollMs = 100;
constexpr int kGoneWaitMs = 2000;
constexpr int kRescans = 10;

// The application's window after the Encode button: what is watched.
struct Displays {
  Window encode = 0;
  std::string total;
  Window zero[2] = {0, 0};
  int zero_count = 0;
};

Displays scan_children(IDesktopApps& desktop, Window main) {
  Displays d;
  for (const auto& child : desktop.list_child_windows(main)) {
    const std::string& t = child.text;
    if (t == "Encode") {
      d.encode = child.window;
    } else if (is_time_display(t)) {
      if (is_total_time(t)) {
        d.total = t;
      } else {
        if (d.zero_count < 2) d.zero[d.zero_count] = child.window;
        ++d.zero_count;
      }
    }
  }
  return d;
}

class SurCodeRun {
 public:
  SurCodeRun(SurCodeContext& ctx, const SurCodeApp& app, std::string title)
      : ctx_(ctx),
        app_(app),
        desktop_(ctx.platform.desktop()),
        title_(std::move(title)),
        tracks_(output_tree::folder(ctx.paths.output_root, output_tree::kChannelTracks)),
        output_(conversion_target(app.target).output_file(ctx.paths.output_root, title_)) {}

  bool run(const ToolCommand& extraction, bool mlp) {
    say(title_ + G(app_.extracting));
    delete_channel_files();
    ctx_.runner.run(extraction, false);
    // 停止 pressed while the channels were extracted: they may be cut short,
    // and nothing is started.
    if (stopped()) {
      delete_channel_files();
      return false;
    }
    for (int k = 0; k < 6; ++k) present_[k] = fs::exists(channel_file(k));
    say(title_ + G(app_.encoding));
    if (count_present() == 0) return false;
    // No application found: nothing to start and nothing to wait for.
    const std::string& program = ctx_.apps.path(app_.kind);
    if (program.empty()) {
      delete_channel_files();
      return false;
    }

    end_running_copy();
    if (mlp) {
      const int code = mlp_assignment_code(present_);
      if (code == 0) return false;  // a layout the encoder has no assignment for
      write_dword("CURRENTASSIGNMENT", static_cast<uint32_t>(code));
    }
    for (int k = 1; k <= 7; ++k)
      delete_registry_item(ctx_.platform, static_cast<int>(RegistryRoot::CurrentUser),
                           std::string(app_.registry_key) + "\\WAVEFILE" + std::to_string(k));
    write_options(mlp);

    desktop_.start_program(program, folder_of(program));
    pause(kStartPauseMs);
    const Window main = find_main_window();
    const bool counted = main != 0 && encode_in(main);
    clean_up();
    // The encoder is gone now: what it left unfinished goes too.
    const bool complete = counted && fs::size_of(output_) > 0 && !fs::exists(unfinished());
    if (!complete) fs::remove_file(unfinished());
    return complete;
  }

 private:
  void say(const std::string& text) {
    ctx_.panel.set_text(text);
    ctx_.panel.process_events();
  }
  void pause(int ms) {
    wait_with_events(ms);
    ctx_.panel.process_events();
  }
  bool stopped() const { return ctx_.runner.stop_requested(); }
  // What the encoder writes before the output takes its name.
  std::string unfinished() const { return output_ + ".part"; }

  std::string channel_file(int k) const {
    return tracks_ + title_ + "." + kChannelNames[k] + ".wav";
  }
  int count_present() const {
    int n = 0;
    for (bool p : present_) n += p;
    return n;
  }
  void delete_channel_files() {
    for (int k = 0; k < 6; ++k) fs::remove_file(channel_file(k));
  }

  void write_string(const char* name, const std::string& value) {
    ctx_.platform.registry().set_value(RegistryRoot::CurrentUser, RegistryView::Default,
                                       app_.registry_key, name, RegistryType::Sz,
                                       value + std::string(1, '\0'));
  }
  void write_dword(const char* name, uint32_t value) {
    ctx_.platform.registry().set_value(RegistryRoot::CurrentUser, RegistryView::Default,
                                       app_.registry_key, name, RegistryType::Dword,
                                       dword_bytes(value));
  }
  void write_options(bool mlp) {
    write_string("WAVEFILE7", output_);
    write_string("AC3FILELOCATION", output_tree::folder(ctx_.paths.output_root, output_tree::kChannelTracks));
    write_string("WAVEFILELOCATION", tracks_);
    if (mlp) {
      for (const char* name : {"VERIFYWHILEENCODING", "LASTFILTERINDEX", "DOWNMIX",
                               "PLAYBACKCHANNELS"})
        write_dword(name, 0);
    } else {
      write_dword("SAMPLING RATE", 1);
      write_dword("PAD ZEROS", 1);
    }
    for (int k = 0; k < 6; ++k) {
      if (!present_[k]) continue;
      write_string(("WAVEFILE" + std::to_string(k + 1)).c_str(), channel_file(k));
      if (mlp) ctx_.panel.process_events();
    }
  }

  // Ends every copy that shows the application's window, and waits until
  // its window is gone, so that the copy about to start is not confused with
  // one that is still closing.
  void end_running_copy() {
    for (int copies = 0; copies < 8; ++copies) {
      const Window w = desktop_.find_window_by_title(app_.window_title);
      if (w == 0) break;
      if (!desktop_.end_window_owner(w)) break;
      for (int waited = 0; waited < kGoneWaitMs && desktop_.window_text_of(w) == app_.window_title;
           waited += kPollMs)
        pause(kPollMs);
    }
    ctx_.panel.process_events();
  }

  Window find_main_window() {
    Window w = desktop_.find_window_by_title(app_.window_title);
    for (int i = 0; w == 0 && i < kLookupRetries && !stopped(); ++i) {
      pause(kLookupPauseMs);
      w = desktop_.find_window_by_title(app_.window_title);
    }
    return w;
  }

  // True when a time display reached the total before a stop, the deadline
  // or the window's end.
  bool encode_in(Window main) {
    // A window that has just appeared may not show all its parts yet.
    Displays d = scan_children(desktop_, main);
    for (int i = 0; i < kRescans && (d.encode == 0 || d.total.empty() || d.zero_count == 0) &&
                    !stopped();
         ++i) {
      pause(kPollMs);
      d = scan_children(desktop_, main);
    }
    if (d.encode == 0) return false;
    desktop_.click_button(d.encode);
    ctx_.panel.process_events();
    // Without a total or a display counting up to it there is nothing that
    // tells the end of the encoding.
    if (d.total.empty() || d.zero_count == 0) return false;
    const auto deadline =
        Clock::now() + std::chrono::seconds(3 * time_display_seconds(d.total) + 60);
    const long long total = time_display_centiseconds(d.total);
    while (!stopped() && Clock::now() < deadline) {
      pause(kPollMs);
      if (desktop_.window_text_of(main) != app_.window_title) return false;  // it closed
      long long counted = 0;
      for (Window shown : d.zero) {
        if (shown == 0) continue;
        const std::string text = desktop_.window_text_of(shown);
        if (text == d.total) {
          ctx_.panel.set_progress(100);
          return true;
        }
        counted = std::max(counted, time_display_centiseconds(text));
      }
      // Not done until a display shows the total, even if one counted past it.
      if (total > 0) ctx_.panel.set_progress(static_cast<int>(std::min(counted * 100 / total, 99LL)));
    }
    return false;
  }

  void clean_up() {
    delete_channel_files();
    end_running_copy();
  }

  SurCodeContext& ctx_;
  const SurCodeApp& app_;
  IDesktopApps& desktop_;
  const std::string title_;
  const std::string tracks_;
  const std::string output_;
  std::array<bool, 6> present_{};
};

}  // namespace

bool encode_with_surcode_dts(SurCodeContext& ctx, const std::string& source,
                             const std::string& title) {
  SurCodeRun run(ctx, kDtsApp, title);
  return run.run(surcode_dts_extraction_command(ctx.paths.tools_folder(), source,
                                         output_tree::folder(ctx.paths.output_root, output_tree::kChannelTracks), title),
          false);
}

bool encode_with_surcode_mlp(SurCodeContext& ctx, const std::string& source,
                             const std::string& title, long long sample_rate_hz) {
  SurCodeRun run(ctx, kMlpApp, title);
  return run.run(surcode_mlp_extraction_command(ctx.paths.tools_folder(), source,
                                         output_tree::folder(ctx.paths.output_root, output_tree::kChannelTracks), title,
                                         sample_rate_hz),
          true);
}

}  // namespace lum
