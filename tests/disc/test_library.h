#pragma once
// The template library as the program carries it, for tests that fill and
// read real projects.
#include "core/packed_record.h"
#include "disc/project_format.h"
#include "disc/project_templates.h"
#include "disc/template_library.h"
#include "disc/template_placeholders.h"

namespace lum::disc_test {

inline const TemplateLibrary& library() {
  static const TemplateLibrary lib = [] {
    std::vector<std::string> dal, wld;
    for (int n = 1; n <= placeholder::kDalMaxTracks; ++n)
      dal.push_back(pack_record(write_project(dal_template(n))));
    for (int n = 1; n <= placeholder::kWldMaxTracks; ++n)
      wld.push_back(pack_record(write_project(wld_template(n))));
    return TemplateLibrary(std::move(dal), std::move(wld));
  }();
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
