#pragma once
// How many jobs run side by side: LUMAREST_JOBS when it is set to a
// positive whole number, else the machine's cores.
namespace lum {

int job_count();

}  // namespace lum
