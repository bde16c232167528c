#pragma once
// The project templates the program carries: one compressed project for
// every track count, 99 for the DVD-lab kinds and 192 for DVD-Audio. They
// stay compressed; only the one a disc needs is inflated.
//
// A container is the entries in ascending track count, each followed by
// kTemplateDelimiter; an entry is a packed record (core/packed_record.h)
// holding one project file (project/project_format.h).
#include <string>
#include <string_view>
#include <vector>

#include "project/disc_kind.h"

namespace lum {

// 19 characters that never occur inside an entry (the generator checks).
inline constexpr std::string_view kTemplateDelimiter = "[[lumarest:entry]]!";
static_assert(kTemplateDelimiter.size() == 19);

// Pieces between delimiters, compared byte for byte. A remainder after the
// last delimiter is one more entry when it is not empty.
std::vector<std::string> split_template_container(std::string_view container);

// The project of a packed entry, or empty bytes when the entry is short, has
// another magic or does not inflate.
std::string inflate_template_entry(std::string_view entry);

class TemplateLibrary {
 public:
  TemplateLibrary() = default;
  TemplateLibrary(std::vector<std::string> dal, std::vector<std::string> wld)
      : dal_(std::move(dal)), wld_(std::move(wld)) {}

  const std::vector<std::string>& entries(ProjectFamily family) const {
    return family == ProjectFamily::DiscWelder ? wld_ : dal_;
  }

 private:
  std::vector<std::string> dal_;  // DVD-lab, entry n-1 for n tracks
  std::vector<std::string> wld_;  // discWelder
};

TemplateLibrary load_template_library(std::string_view dal_container,
                                      std::string_view wld_container);
// The most tracks a disc of this kind can have.
int template_capacity(const TemplateLibrary& library, DiscKind kind);
// The project for exactly `tracks` tracks (1-based), inflated; empty bytes
// when there is no such entry or it is damaged.
std::string template_for(const TemplateLibrary& library, DiscKind kind, int tracks);

}  // namespace lum
