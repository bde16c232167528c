#pragma once
// A pause on the interface thread that keeps serving the window: the event
// loop runs until the time is up, so nothing spins and nothing freezes.
namespace lum {

void wait_with_events(int milliseconds);

}  // namespace lum
