#pragma once
// The template library the program carries, for tests that fill and read
// real projects.
#include "project/project_format.h"
#include "project/template_library.h"
#include "resources/template_containers.h"

namespace lum::disc_test {

inline const TemplateLibrary& library() {
  static const TemplateLibrary lib =
      load_template_library(dal_template_container(), wld_template_container());
  return lib;
}

// The texts of one role in a project file, in file order.
inline std::vector<std::string> project_texts(const std::string& project, ProjectRole role) {
  std::vector<std::string> out;
  if (auto file = read_project(project))
    for (const auto& f : file->fields)
      if (f.role == role) out.push_back(f.text);
  return out;
}

}  // namespace lum::disc_test
