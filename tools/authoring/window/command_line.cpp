/*
 * Turns the arguments into a CommandLine and runs the jobs that need no window. A malformed
 * argument ends the parse at once, while clashing options are found after the loop; both are told
 * only through line.error. The run functions don't look at that field, so the caller has to test
 * it before choosing one. Checking and burning share check_image, so an image meets the same test
 * on either path. Each job catches interrupts before its long work and reads the one flag
 * afterwards, to tell a stop from a failure.
 */
#include "command_line.h"

#include <chrono>
#include <cstdio>

#include "core/encoding.h"
#include "burn/burn_job.h"
#include "burn/image_file.h"
#include "model/played_check.h"
#include "window/interrupts.h"

namespace lumauth {

CommandLine parse_command_line(int argc, char** argv) {
  CommandLine line;
  // The value after an option, as typed (UTF-8); nothing, with the error
  // set, when there is none.
  const auto value = [&](int& i, const char* missing) -> std::optional<std::string> {
    // An empty argument counts as no value: `--image ""` is refused here, because an empty
    // line.image would read as a request for the window.
    if (i + 1 >= argc || std::string(argv[i + 1]).empty()) {
      line.error = missing;
      return std::nullopt;
    }
    // Moves the loop's own index through the reference, so the value is not read again as the
    // project.
    return std::string(argv[++i]);
  };
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    std::optional<std::string> v;
    if (arg == "--image") {
      if (!(v = value(i, "--image 后面要写镜像文件名"))) return line;
      line.image = lum::utf8_to_gbk(*v);
    } else if (arg == "--check") {
      if (!(v = value(i, "--check 后面要写镜像文件名"))) return line;
      line.check = lum::utf8_to_gbk(*v);
    } else if (arg == "--burn") {
      if (!(v = value(i, "--burn 后面要写镜像文件名"))) return line;
      line.burn = lum::utf8_to_gbk(*v);
    } else if (arg == "--drive") {
      if (!(v = value(i, "--drive 后面要写刻录机（如 /dev/sr0）或作为刻录目标的文件（stdio:/路径）"))) return line;
      line.drive = *v;
    } else if (arg == "--simulate") {
      line.simulate = true;
    } else if (arg == "--blank") {
      // An empty argument or a second name falls through to the error: with `a.wld b.wld`, a.wld
      // becomes the project and b.wld is refused.
      line.blank = true;
    } else if (line.project.empty() && !arg.empty()) {
      line.project = lum::utf8_to_gbk(arg);
    } else {
      line.error = "多余的参数：" + arg;
      return line;
    }
  }
  // These tests don't return, so the last one that fails gives the message. `--burn a.iso --image
  // b.iso` fails the first, third and fourth, and reports the missing --drive.
  if (!line.image.empty() && line.project.empty()) line.error = "--image 需要一个工程文件";
  if (!line.check.empty() && (!line.project.empty() || !line.image.empty()))
    line.error = "--check 只检查一个已有的镜像";
  if (!line.burn.empty() && (!line.project.empty() || !line.image.empty() || !line.check.empty()))
    line.error = "--burn 只刻录一个已有的镜像";
  if (!line.burn.empty() && line.drive.empty()) line.error = "--burn 需要 --drive 指定刻录机";
  if (line.burn.empty() && (!line.drive.empty() || line.simulate || line.blank))
    line.error = "--drive、--simulate 和 --blank 只用于 --burn";
  return line;
}

namespace {

// Plays `image` as a player does, each step on stdout, failures on stderr.
bool check_image(const std::string& image, const char* program) {
  // A file cut short (a burn or copy that did not end) is said as such
  // before any player's step fails on its missing sectors.
  if (const std::string cut = incomplete_image_text(image); !cut.empty()) {
    std::fprintf(stderr, "%s: error: %s\n", program, cut.c_str());
    return false;
  }
  const DvdVideoCheck check = check_existing_image(lum::to_qstring(image), interrupted());
  for (const PlayedStep& s : check.steps) std::printf("%s\n", step_line(s).toStdString().c_str());
  // stdout may be buffered when it is not a terminal; flushing puts the steps out before the
  // outcome goes to stderr.
  std::fflush(stdout);
  // Tested before check.ok, so a check cut short by a stop is not reported as a bad image.
  if (interrupted()) end_by_interrupt();
  if (!check.ok) {
    for (const QString& f : check.failures()) std::fprintf(stderr, "%s: error: %s\n", program, f.toStdString().c_str());
    return false;
  }
  std::fprintf(stderr, "%s: 播放检查通过：%s\n", program, lum::gbk_to_utf8(image).c_str());
  return true;
}

}  // namespace

int run_check_command(const CommandLine& line, const char* program) {
  catch_interrupts();
  return check_image(line.check, program) ? 0 : 1;
}

int run_burn_command(const CommandLine& line, const char* program) {
  catch_interrupts();
  std::string error;
  BurnRequest request;
  request.drive = drive_from_text(line.drive, error);
  // Tested before the image is read, so a mistyped drive does not cost a whole check first.
  if (!error.empty()) {
    std::fprintf(stderr, "%s: error: %s\n", program, error.c_str());
    return 2;
  }
  request.image = line.burn;
  request.simulate = line.simulate;
  request.blank_first = line.blank;
  // The image burned must be the one checked: taken before the check, and
  // compared again before the burn writes anything.
  request.checked = image_identity(line.burn);
  if (request.checked && !check_image(line.burn, program)) {
    std::fprintf(stderr, "%s: error: 镜像没有通过检查，没有刻录\n", program);
    return 1;
  }
  BurnPhase shown_phase = BurnPhase::Preparing;
  auto shown = std::chrono::steady_clock::now();
  const BurnReport r = burn_image(request, interrupted(), [&](const BurnStatus& s) {
    const auto now = std::chrono::steady_clock::now();
    // At most one line a second within a phase, but a new phase or a completed count is shown at
    // once. At 50 of 100, 0.4 s after the last line, nothing is printed; at 100 of 100 it is.
    if (s.phase == shown_phase && now - shown < std::chrono::seconds(1) && s.done < s.total) return;
    shown_phase = s.phase;
    shown = now;
    std::fprintf(stderr, "%s\n", status_text(s).c_str());
  });
  // Needs both: a burn that reached Done although an interrupt arrived goes on to report success
  // and return 0.
  if (r.end == BurnEnd::Stopped && interrupted()) {
    std::fprintf(stderr, "%s: error: %s\n", program, r.message.c_str());
    end_by_interrupt();
  }
  if (r.end != BurnEnd::Done) {
    std::fprintf(stderr, "%s: error: %s%s\n", program, r.message.c_str(),
                 r.can_blank ? "（加上 --blank 先擦除）" : "");
    return 1;
  }
  std::fprintf(stderr, "%s: %s\n", program, r.message.c_str());
  return 0;
}

int run_image_command(const CommandLine& line, lum::ProjectFamily family, const char* program,
                      const std::function<ImageResult(const AuthoringDisc&, const ImageRun&)>& job) {
  const OpenResult opened = open_authoring_disc(line.project, family);
  if (!opened.disc) {
    std::fprintf(stderr, "%s: error: %s\n", program, opened.error.c_str());
    return 2;
  }
  for (const std::string& folder : opened.disc->folders_used())
    std::fprintf(stderr, "%s: 使用的文件取自 %s\n", program, lum::gbk_to_utf8(folder).c_str());
  ImageRun run;
  run.image = line.image;
  catch_interrupts();
  run.cancel = &interrupted();
  int last = -1;
  // Set one second back so the first report passes the 200 ms wait; with last at -1, even 0
  // percent is printed.
  auto shown = std::chrono::steady_clock::now() - std::chrono::seconds(1);
  run.progress = [&](double f, const std::string&) {
    const int percent = static_cast<int>(f * 100);
    const auto now = std::chrono::steady_clock::now();
    // The percentage has to rise, so no line repeats or goes back. The cast above cuts off the
    // fraction: 0.999 gives 99, and 100, which skips the wait, comes only when f reaches 1.
    if (percent > last && (now - shown > std::chrono::milliseconds(200) || percent == 100)) {
      std::fprintf(stderr, "progress %d\n", percent);
      last = percent;
      shown = now;
    }
  };
  const ImageResult r = job(*opened.disc, run);
  // An image that took its name is made, even when a stop arrived after:
  // the run succeeded and says so.
  if (!r.ok && interrupted()) {
    std::fprintf(stderr, "%s: error: 被中断，没有生成镜像\n", program);
    end_by_interrupt();
  }
  if (!r.ok) {
    std::fprintf(stderr, "%s: error: %s\n", program, r.error.c_str());
    return 1;
  }
  if (interrupted()) std::fprintf(stderr, "%s: 中断到达时镜像已经完成\n", program);
  for (const std::string& step : r.played) std::fprintf(stderr, "%s: 播放检查：%s\n", program, step.c_str());
  if (!r.notice.empty()) std::fprintf(stderr, "%s: 注意：%s\n", program, r.notice.c_str());
  std::fprintf(stderr, "%s: %s\n", program, lum::gbk_to_utf8(line.image).c_str());
  return 0;
}

}  // namespace lumauth
