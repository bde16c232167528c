#include "core/job_count.h"

#include <QThread>
#include <QtGlobal>
#include <algorithm>

namespace lum {

namespace {

// The setting as a count: digits only (no sign, blank or "0x"), read without
// overflowing; 0 when it is not a count.
int jobs_setting() {
  const QByteArray value = qgetenv("LUMAREST_JOBS");
  if (value.isEmpty()) return 0;
  long long n = 0;
  for (const char c : value) {
    if (c < '0' || c > '9') return 0;
    n = std::min<long long>(n * 10 + (c - '0'), kMaxJobs + 1LL);
  }
  return static_cast<int>(n);
}

}  // namespace

int job_count() {
  const int set = jobs_setting();
  const int jobs = set > 0 ? set : QThread::idealThreadCount();
  return std::clamp(jobs, 1, kMaxJobs);
}

int job_count(int work) { return std::clamp(work, 1, job_count()); }

}  // namespace lum
