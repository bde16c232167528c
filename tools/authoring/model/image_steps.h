#pragma once
// What every image's steps share: the bar's stages, the stop, how a step
// that failed or a program that failed is told, and reading the programs'
// progress lines.
#include <QString>
#include <atomic>
#include <string>

#include "disc_image.h"
#include "program_run.h"

namespace lumauth {

// Stages of an image, each a share of the whole bar.
class Progress {
 public:
  explicit Progress(const ImageRun& run) : run_(run) {}
  void stage(double from, double to, std::string what) {
    from_ = from, to_ = to, what_ = std::move(what);
    at(0);
  }
  void at(double fraction);
  void say(std::string what, double fraction = 0) {
    what_ = std::move(what);
    at(fraction);
  }

 private:
  const ImageRun& run_;
  double from_ = 0, to_ = 0;
  std::string what_;
};

const std::atomic<bool>& cancel_of(const ImageRun& run);

// No image: `why` (UTF-8), or that it was stopped.
ImageResult image_failed(std::string why, bool cancelled = false);
// A program that failed, with the cause where it can be named: the disk of
// `work_folder` (UTF-8) full, a file there at the file-size limit, or the
// signal that ended the program; then its last lines.
ImageResult program_failed(const char* what, const ProgramEnd& end, const std::string& work_folder);
// "磁盘已满（X）" when the disk of `folder` (UTF-8) has next to no room left; else empty.
std::string disk_full_text(const std::string& folder);
// "文件大小到了系统的限制（…）" when a file in `folder` (UTF-8) reached
// this process's file-size limit (ulimit -f), which its programs share; else empty.
std::string file_size_limit_text(const std::string& folder);
// A step that went through.
ImageResult step_done();

bool write_text(const QString& path, const QString& text);

// The number after `after` and before `mark` ("STAT: VOBU n at " and "MB"
// in dvdauthor's lines); -1 when the line has none.
double number_before(const std::string& line, const std::string& mark, const std::string& after = {});

}  // namespace lumauth
