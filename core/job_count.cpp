#include "core/job_count.h"

#include <QThread>
#include <QtGlobal>
#include <algorithm>

namespace lum {

int job_count() {
  bool ok = false;
  const int set = qEnvironmentVariableIntValue("LUMAREST_JOBS", &ok);
  if (ok && set > 0) return set;
  return std::max(1, QThread::idealThreadCount());
}

}  // namespace lum
