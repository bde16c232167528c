/*
 * Starts libburn through a function-local static, hands out the process-wide lock on it, and
 * drains its message queue down to the worst entry. A failed start is kept too, so later calls get
 * the same answer without another try.
 */
#include "burn/burn_library.h"

#include <libburn/libburn.h>

namespace lumauth {

using namespace burn;

namespace {

struct Library {
  bool ready = false;
  Library() {
    ready = burn_initialize() != 0;
    // Nothing printed on stderr; failures are queued and read by us.
    if (ready) burn_msgs_set_severities(const_cast<char*>("SORRY"), const_cast<char*>("NEVER"), const_cast<char*>(""));
  }
  ~Library() {
    if (ready) burn_finish();
  }
};

}  // namespace

bool burn_library_ready() {
  static Library library;
  return library.ready;
}

std::unique_lock<std::mutex> burn_library_turn() {
  static std::mutex turn;
  return std::unique_lock<std::mutex>(turn);
}

std::string burn_library_message(int* worst_code) {
  if (worst_code) *worst_code = 0;
  if (!burn_library_ready()) return "libburn没有启动";
  std::string worst;
  int worst_rank = -1;
  int code = 0, os_errno = 0;
  char text[BURN_MSGS_MESSAGE_LEN];
  char severity[80];
  while (burn_msgs_obtain(const_cast<char*>("ALL"), &code, text, &os_errno, severity) == 1) {
    int rank = 0;
    burn_text_to_sev(severity, &rank, 0);
    // With >= the later of two equally severe messages wins, and the starting rank of -1 lets a
    // message of rank 0 through.
    if (rank >= worst_rank) {
      worst_rank = rank;
      worst = text;
      if (worst_code) *worst_code = code;
    }
  }
  return worst;
}

}  // namespace lumauth
