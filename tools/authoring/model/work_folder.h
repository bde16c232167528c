#pragma once
// The hidden folder an image is made in, beside the image, and the final
// move. Its name carries the owner's process number, so that a later run
// can tell a folder whose owner was killed (SIGKILL cannot be caught) from
// one another run is still working in, and remove only the first.
#include <QString>
#include <QTemporaryDir>
#include <string>

namespace lumauth {

// What every work folder's name starts with.
inline constexpr const char* kWorkFolderPrefix = ".lumarest-image-";

class ImageWork {
 public:
  // Removes abandoned work folders beside `image` (GBK), then makes one.
  explicit ImageWork(const std::string& image);
  bool ready() const { return dir_.isValid(); }
  QString path(const QString& name) const { return dir_.filePath(name); }
  // Moves the finished image to its name, replacing an older one.
  bool place(const QString& built);

 private:
  std::string image_;
  QTemporaryDir dir_;
};

// Removes the work folders in `folder` (GBK, ends with "/") whose owner
// process is gone. The number removed.
int remove_abandoned_work_folders(const std::string& folder);

}  // namespace lumauth
