#pragma once
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace lum::testing {

// Waits up to `seconds` for a detached program to leave a file (UTF-8 path).
inline bool wait_for_file(const std::string& utf8_path, int seconds = 10) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!std::filesystem::exists(utf8_path)) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace lum::testing
