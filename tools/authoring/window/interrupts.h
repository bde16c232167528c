#pragma once
// SIGINT and SIGTERM end a stand-in the way its cancel button ends an image:
// the programs it started are ended and its work folder removed, and only
// then does it die of the signal, as the sender expects.
#include <atomic>

namespace lumauth {

// Installs the handlers; from then on a signal only sets the flag.
void catch_interrupts();
// Set once SIGINT or SIGTERM arrived.
const std::atomic<bool>& interrupted();
// Ends the process by the signal that arrived (nothing when none did).
void end_by_interrupt();

}  // namespace lumauth
