#include "image_steps.h"

#include <QFile>
#include <algorithm>

namespace lumauth {

void Progress::at(double fraction) {
  if (run_.progress) run_.progress(from_ + (to_ - from_) * std::clamp(fraction, 0.0, 1.0), what_);
}

const std::atomic<bool>& cancel_of(const ImageRun& run) {
  static const std::atomic<bool> never{false};
  return run.cancel ? *run.cancel : never;
}

ImageResult image_failed(std::string why, bool cancelled) {
  ImageResult r;
  r.cancelled = cancelled;
  r.error = cancelled ? "已取消，没有生成镜像。" : std::move(why);
  return r;
}

ImageResult program_failed(const char* what, const ProgramEnd& end) {
  if (end.cancelled) return image_failed({}, true);
  if (!end.started) return image_failed(std::string("无法启动") + what + "，请先安装它（" + end.tail + "）");
  return image_failed(std::string(what) + "出错（退出码" + std::to_string(end.exit_code) + "）：\n" + end.tail);
}

ImageResult step_done() {
  ImageResult r;
  r.ok = true;
  return r;
}

bool write_text(const QString& path, const QString& text) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const QByteArray bytes = text.toUtf8();
  return f.write(bytes) == bytes.size() && f.flush();
}

double number_before(const std::string& line, const std::string& mark, const std::string& after) {
  size_t end = line.find(mark);
  if (end == std::string::npos) return -1;
  size_t begin = after.empty() ? 0 : line.find(after);
  if (begin == std::string::npos || begin > end) return -1;
  begin = after.empty() ? 0 : begin + after.size();
  try {
    return std::stod(line.substr(begin, end - begin));
  } catch (...) {
    return -1;
  }
}

}  // namespace lumauth
