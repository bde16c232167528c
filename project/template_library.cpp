/*
 * Splits the two template containers into lists of packed entries and hands out single projects by
 * disc kind and track count. Loading only cuts the containers apart; unpacking happens at each
 * request and its result is not kept. A disc kind is first mapped to its family, so kinds of one
 * family share a list.
 */
#include "project/template_library.h"

#include "core/packed_record.h"

namespace lum {

namespace {

// The containers are ours and trusted; this only bounds what a damaged
// length field could make us allocate.
constexpr size_t kMaxProjectBytes = size_t(64) << 20;

const std::vector<std::string>& list_of(const TemplateLibrary& library, DiscKind kind) {
  return library.entries(disc_kind_info(kind).family);
}

}  // namespace

std::vector<std::string> split_template_container(std::string_view container) {
  std::vector<std::string> entries;
  size_t start = 0;
  for (size_t at = container.find(kTemplateDelimiter); at != std::string_view::npos;
       at = container.find(kTemplateDelimiter, start)) {
    entries.emplace_back(container.substr(start, at - start));
    start = at + kTemplateDelimiter.size();
  }
  // A container that ends in a delimiter adds no entry here, while two delimiters in a row do give
  // an empty one above, which keeps later positions right.
  if (start < container.size()) entries.emplace_back(container.substr(start));
  return entries;
}

std::string inflate_template_entry(std::string_view entry) {
  return unpack_record(entry, kMaxProjectBytes);
}

TemplateLibrary load_template_library(std::string_view dal_container,
                                      std::string_view wld_container) {
  return TemplateLibrary(split_template_container(dal_container),
                         split_template_container(wld_container));
}

int template_capacity(const TemplateLibrary& library, DiscKind kind) {
  return static_cast<int>(list_of(library, kind).size());
}

std::string template_for(const TemplateLibrary& library, DiscKind kind, int tracks) {
  const auto& list = list_of(library, kind);
  // Testing for values below 1 first keeps a negative count from becoming a huge size_t.
  if (tracks < 1 || static_cast<size_t>(tracks) > list.size()) return {};
  return inflate_template_entry(list[static_cast<size_t>(tracks) - 1]);
}

}  // namespace lum
