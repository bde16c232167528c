#include "image_steps.h"

#include <signal.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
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

namespace {

// Below this much room a program's writes fail; any failure then is taken
// for the full disk's.
constexpr uint64_t kNearlyFullBytes = 4u << 20;
// A file this close to the file-size limit was stopped by it.
constexpr qint64 kLimitSlackBytes = 64 << 10;

std::string signal_cause(int signal) {
  switch (signal) {
    case SIGXFSZ: return "写入的文件超过了系统允许的文件大小（ulimit -f）";
    case SIGKILL: return "被系统强行结束，可能是内存不足";
    case SIGSEGV: case SIGBUS: case SIGABRT: case SIGILL: case SIGFPE: return "程序崩溃";
    default: return "被结束";
  }
}

}  // namespace

std::string file_size_limit_text(const std::string& folder) {
  rlimit limit {};
  if (folder.empty() || ::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return {};
  // A write past the limit stops at it (or ends the program with SIGXFSZ).
  const qint64 reached = qint64(limit.rlim_cur) - kLimitSlackBytes;
  QDirIterator files(QString::fromStdString(folder), QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    files.next();
    if (files.fileInfo().size() >= reached)
      return "文件大小到了系统的限制（ulimit -f，" + std::to_string(limit.rlim_cur) + "字节）";
  }
  return {};
}

std::string disk_full_text(const std::string& folder) {
  struct statvfs fs {};
  if (folder.empty() || ::statvfs(folder.c_str(), &fs) != 0) return {};
  // Root may write into the blocks kept back from other users.
  const uint64_t free_blocks = ::geteuid() == 0 ? fs.f_bfree : fs.f_bavail;
  if (free_blocks * fs.f_frsize >= kNearlyFullBytes) return {};
  // Named by the folder the user chose, beside which the work folder lies.
  return "磁盘已满（" + QFileInfo(QString::fromStdString(folder)).absolutePath().toStdString() + "）";
}

ImageResult program_failed(const char* what, const ProgramEnd& end, const std::string& work_folder) {
  if (end.cancelled) return image_failed({}, true);
  if (!end.started) return image_failed(std::string("无法启动") + what + "，请先安装它（" + end.tail + "）");
  const std::string full = disk_full_text(work_folder);
  const std::string limit = file_size_limit_text(work_folder);
  std::string how;
  if (!full.empty()) how = full;
  else if (!limit.empty()) how = limit;
  else if (end.signal) how = std::string("被信号") + "SIG" + ::sigabbrev_np(end.signal) + "结束：" + signal_cause(end.signal);
  else how = "退出码" + std::to_string(end.exit_code);
  return image_failed(std::string(what) + "出错（" + how + "）：\n" + end.tail);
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
