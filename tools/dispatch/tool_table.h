#pragma once
#include <span>

namespace lumt {

struct ToolEntry {
  const char* name;  // the file name the program runs the tool by
  int (*run)(int argc, char** argv);
};

// The tools built into the shared program (generated at build time).
std::span<const ToolEntry> tool_table();

}  // namespace lumt
