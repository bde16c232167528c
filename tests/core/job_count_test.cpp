#include "core/job_count.h"

#include <gtest/gtest.h>

#include <QThread>
#include <cstdlib>
#include <optional>
#include <string>

namespace lum {
namespace {

TEST(JobCount, TakesAPositiveLumarestJobsElseTheCores) {
  const char* saved = std::getenv("LUMAREST_JOBS");
  const std::optional<std::string> before = saved ? std::optional<std::string>(saved) : std::nullopt;
  const int cores = std::max(1, QThread::idealThreadCount());
  struct Case { const char* value; int jobs; };
  const Case cases[] = {{nullptr, cores}, {"3", 3},         {"1", 1}, {"0", cores},
                        {"-2", cores},    {"many", cores}, {"", cores}};
  for (const Case& c : cases) {
    if (c.value) ::setenv("LUMAREST_JOBS", c.value, 1);
    else ::unsetenv("LUMAREST_JOBS");
    EXPECT_EQ(job_count(), c.jobs) << (c.value ? c.value : "(unset)");
  }
  if (before) ::setenv("LUMAREST_JOBS", before->c_str(), 1);
  else ::unsetenv("LUMAREST_JOBS");
}

}  // namespace
}  // namespace lum
