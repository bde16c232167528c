#pragma once
// Folders of the build tree that the tests and benchmarks run things from
// (the console tools, the SurCode and authoring stand-ins). The build passes
// each one relative to the folder of the program that uses it and the path is
// made whole here at run time: an absolute path compiled in would differ for
// every clone and keep the compiler cache from serving another one.
#include <filesystem>
#include <string>

namespace lum::testing {

// `relative` (from the running program's folder) as a whole path, without
// "..".
inline std::string build_folder(const char* relative) {
  static const std::filesystem::path program =
      std::filesystem::read_symlink("/proc/self/exe").parent_path();
  std::string path = (program / relative).lexically_normal().string();
  if (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The build tree's top folder, and where the console tools, the SurCode
// stand-ins and the authoring stand-ins are built.
inline std::string binary_dir() { return build_folder(LUMAREST_BINARY_DIR_REL); }
inline std::string tools_dir() { return build_folder(LUMAREST_TOOLS_DIR_REL); }
inline std::string surcode_dir() { return build_folder(LUMAREST_SURCODE_DIR_REL); }
inline std::string authoring_dir() { return build_folder(LUMAREST_AUTHORING_DIR_REL); }

}  // namespace lum::testing
