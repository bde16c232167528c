// The shared tool program: does the job of the tool whose name it was
// started under (eac3to.exe, ...), as the links to it in the tools folder
// give. Names match in any case, as the program's command lines spell some
// of them differently. "lumarest-tools <tool> args..." runs a tool directly.
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "dispatch/tool_table.h"

namespace {

const char* base_name(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

const lumt::ToolEntry* find_tool(const char* name) {
  for (const auto& tool : lumt::tool_table())
    if (strcasecmp(tool.name, name) == 0) return &tool;
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 0) {
    if (const auto* tool = find_tool(base_name(argv[0]))) return tool->run(argc, argv);
  }
  if (argc > 1) {
    if (const auto* tool = find_tool(argv[1])) return tool->run(argc - 1, argv + 1);
  }
  std::fprintf(stderr, "lumarest-tools: error: run as one of:");
  for (const auto& tool : lumt::tool_table()) std::fprintf(stderr, " %s", tool.name);
  std::fprintf(stderr, "\n");
  return 1;
}
