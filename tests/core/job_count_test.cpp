/*
 * Sets LUMAREST_JOBS to a range of values and checks the number of jobs chosen for each, then the
 * limit set by an item count. The variable belongs to the whole process, so its earlier state is
 * put back at the end.
 */
#include "core/job_count.h"

#include <gtest/gtest.h>

#include <QThread>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

namespace lum {
namespace {

TEST(JobCount, TakesAPlainDecimalLumarestJobsElseTheCoresUpToACap) {
  const char* saved = std::getenv("LUMAREST_JOBS");
  // Copied into a string because setenv and unsetenv may invalidate the pointer from getenv.
  const std::optional<std::string> before = saved ? std::optional<std::string>(saved) : std::nullopt;
  const int cores = std::clamp(QThread::idealThreadCount(), 1, kMaxJobs);
  struct Case { const char* value; int jobs; };
  // Signs, blanks and hexadecimal fall back to the core count, while a number too large for an int
  // still means the cap.
  const Case cases[] = {
      {nullptr, cores},         {"3", 3},           {"1", 1},           {"0", cores},
      {"-2", cores},            {"many", cores},    {"", cores},        {"0x10", cores},
      {" 4", cores},            {"4 ", cores},      {"+4", cores},      {"64", kMaxJobs},
      {"65", kMaxJobs},         {"1000000000", kMaxJobs},
      {"2147483647", kMaxJobs}, {"99999999999999999999999", kMaxJobs}};
  for (const Case& c : cases) {
    if (c.value) ::setenv("LUMAREST_JOBS", c.value, 1);
    else ::unsetenv("LUMAREST_JOBS");
    EXPECT_EQ(job_count(), c.jobs) << (c.value ? c.value : "(unset)");
  }
  // A command never starts more jobs than it has items.
  ::setenv("LUMAREST_JOBS", "2147483647", 1);
  EXPECT_EQ(job_count(3), 3);
  // With no items the result is still 1, not 0.
  EXPECT_EQ(job_count(0), 1);
  EXPECT_EQ(job_count(1000), kMaxJobs);
  if (before) ::setenv("LUMAREST_JOBS", before->c_str(), 1);
  else ::unsetenv("LUMAREST_JOBS");
}

}  // namespace
}  // namespace lum
