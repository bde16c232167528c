#pragma once
// libburn, started once for the process. It keeps its messages in a queue of
// its own; failures are told in our words, with its last serious message
// added where it says more.
#include <mutex>
#include <string>

namespace lumauth {

// Starts libburn on first use; false when it cannot start. It stays up
// until the process ends.
bool burn_library_ready();

// libburn is one library state for the process: a scan drops the drives
// others hold. Every use of it (a scan, a drive read, a burn, a verify)
// holds this from start to end, so they come one after another.
std::unique_lock<std::mutex> burn_library_turn();

// libburn's most serious queued message since the last call (its English
// text), or empty; the queue is emptied. `code`: that message's number.
std::string burn_library_message(int* code = nullptr);

}  // namespace lumauth
