#include "command_line.h"

#include <chrono>
#include <cstdio>

#include "core/encoding.h"
#include "model/played_check.h"
#include "window/interrupts.h"

namespace lumauth {

CommandLine parse_command_line(int argc, char** argv) {
  CommandLine line;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--image") {
      if (i + 1 >= argc || std::string(argv[i + 1]).empty()) {
        line.error = "--image 后面要写镜像文件名";
        return line;
      }
      line.image = lum::utf8_to_gbk(argv[++i]);
    } else if (arg == "--check") {
      if (i + 1 >= argc || std::string(argv[i + 1]).empty()) {
        line.error = "--check 后面要写镜像文件名";
        return line;
      }
      line.check = lum::utf8_to_gbk(argv[++i]);
    } else if (line.project.empty() && !arg.empty()) {
      line.project = lum::utf8_to_gbk(arg);
    } else {
      line.error = "多余的参数：" + arg;
      return line;
    }
  }
  if (!line.image.empty() && line.project.empty()) line.error = "--image 需要一个工程文件";
  if (!line.check.empty() && (!line.project.empty() || !line.image.empty()))
    line.error = "--check 只检查一个已有的镜像";
  return line;
}

int run_check_command(const CommandLine& line, const char* program) {
  catch_interrupts();
  const DvdVideoCheck check = check_existing_image(lum::to_qstring(line.check), interrupted());
  for (const PlayedStep& s : check.steps) std::printf("%s\n", step_line(s).toStdString().c_str());
  std::fflush(stdout);
  if (interrupted()) end_by_interrupt();
  if (!check.ok) {
    for (const QString& f : check.failures()) std::fprintf(stderr, "%s: error: %s\n", program, f.toStdString().c_str());
    return 1;
  }
  std::fprintf(stderr, "%s: 播放检查通过：%s\n", program, lum::gbk_to_utf8(line.check).c_str());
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
  auto shown = std::chrono::steady_clock::now() - std::chrono::seconds(1);
  run.progress = [&](double f, const std::string&) {
    const int percent = static_cast<int>(f * 100);
    const auto now = std::chrono::steady_clock::now();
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
