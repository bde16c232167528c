#pragma once
// How many jobs run side by side: LUMAREST_JOBS when it is set to a
// positive whole number in plain decimal digits, else the machine's cores;
// never more than kMaxJobs, since every job holds a worker thread and its
// tool for the whole command.
namespace lum {

constexpr int kMaxJobs = 64;

int job_count();
// For `work` items: no more jobs than there are items (at least one).
int job_count(int work);

}  // namespace lum
