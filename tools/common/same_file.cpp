/*
 * Compares files, not path text, so links count; a lookup error lands in `ec` and counts as
 * different.
 */
#include "common/same_file.h"

#include <filesystem>

#include "common/tool_failure.h"

namespace lumt {

void refuse_same_file(const std::string& input, const std::string& output) {
  std::error_code ec;
  if (std::filesystem::exists(output, ec) && std::filesystem::equivalent(input, output, ec))
    fail("output would overwrite the input: " + output);
}

}  // namespace lumt
