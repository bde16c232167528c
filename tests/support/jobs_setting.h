#pragma once
// LUMAREST_JOBS (how many tool jobs a command runs at once) for one scope.
#include <cstdlib>
#include <string>

namespace lum::testing {

class JobsSetting {
 public:
  explicit JobsSetting(int jobs) { ::setenv("LUMAREST_JOBS", std::to_string(jobs).c_str(), 1); }
  ~JobsSetting() { ::unsetenv("LUMAREST_JOBS"); }
  JobsSetting(const JobsSetting&) = delete;
  JobsSetting& operator=(const JobsSetting&) = delete;
};

}  // namespace lum::testing
