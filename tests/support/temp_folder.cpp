#include "support/temp_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace lum::testing {

std::string TempFolder::write(const std::string& relative, const std::string& bytes) const {
  std::string full = path() + relative;
  QString q = to_qstring(full);
  QDir().mkpath(QFileInfo(q).absolutePath());
  QFile f(q);
  if (f.open(QIODevice::WriteOnly)) f.write(bytes.data(), static_cast<qint64>(bytes.size()));
  return full;
}

std::string TempFolder::make_folder(const std::string& relative) const {
  std::string full = path() + relative;
  QDir().mkpath(to_qstring(full));
  return full;
}

}  // namespace lum::testing
