#include "work_folder.h"

#include <signal.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstdio>

#include "core/encoding.h"
#include "core/file_ops.h"
#include "core/paths.h"

namespace lumauth {

namespace fs = lum::fs;

namespace {

std::string folder_beside(const std::string& image) {
  const std::string folder = lum::folder_of(image);
  return folder.empty() ? "./" : folder;
}

// Sweeps the abandoned folders first, so that a killed run's work does not
// pile up beside the images.
QString work_template(const std::string& image) {
  remove_abandoned_work_folders(folder_beside(image));
  return QString::fromStdString(lum::gbk_to_utf8(folder_beside(image))) + "/" + kWorkFolderPrefix +
         QString::number(::getpid()) + "-XXXXXX";
}

// The owner's number in "<prefix><pid>-XXXXXX"; 0 when the name has none.
pid_t owner_of(const std::string& name) {
  const std::string prefix = kWorkFolderPrefix;
  if (name.compare(0, prefix.size(), prefix) != 0) return 0;
  pid_t pid = 0;
  size_t i = prefix.size();
  for (; i < name.size() && name[i] >= '0' && name[i] <= '9' && pid < 10000000; ++i)
    pid = pid * 10 + (name[i] - '0');
  return i < name.size() && name[i] == '-' ? pid : 0;
}

}  // namespace

ImageWork::ImageWork(const std::string& image) : image_(image), dir_(work_template(image)) {}

bool ImageWork::place(const QString& built) {
  const QString target = QString::fromStdString(lum::gbk_to_utf8(image_));
  return ::rename(QFile::encodeName(built).constData(), QFile::encodeName(target).constData()) == 0;
}

int remove_abandoned_work_folders(const std::string& folder) {
  int removed = 0;
  for (const std::string& name :
       fs::list_folder(folder, std::string(kWorkFolderPrefix) + "*", fs::EntryKind::Folders)) {
    const pid_t owner = owner_of(name);
    // A number still in use may be another program's by now: that folder
    // waits for a later run rather than risk another run's work.
    if (owner <= 0 || ::kill(owner, 0) == 0 || errno != ESRCH) continue;
    removed += fs::remove_tree(folder + name);
  }
  return removed;
}

}  // namespace lumauth
