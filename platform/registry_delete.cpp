/*
 * Splits a path into a key and an item, then has the registry store delete it in the view the
 * platform names. Keys that both views share get a second delete in the other view.
 */
#include "platform/registry_delete.h"

#include <cctype>

#include "core/gbk_text.h"

namespace lum {

namespace {

// The length test keeps the loop inside the literal: `Software\A` passes, `SoftwareX` with nine
// letters does not.
bool is_shared_between_views(RegistryRoot root, const std::string& key) {
  if (root != RegistryRoot::CurrentUser) return false;
  std::string first = key.substr(0, key.find('\\'));
  if (first.size() != 8) return false;
  for (size_t i = 0; i < first.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(first[i])) != "software"[i]) return false;
  return true;
}

bool delete_in(RegistryStore& store, RegistryRoot root, RegistryView view,
               const std::string& key, const std::string& item, bool is_key) {
  if (is_key) return store.delete_key(root, view, key.empty() ? item : key + "\\" + item);
  return store.delete_value(root, view, key, item);
}

}  // namespace

bool delete_registry_item(Platform& platform, int root_code, const std::string& path) {
  if (root_code < 1 || root_code > 5 || path.empty()) return false;
  const auto root = static_cast<RegistryRoot>(root_code);
  std::string p = path;
  const bool is_key = p.back() == '\\';
  if (is_key) p.pop_back();
  // For `Software\A\B` the cut is 11, so the key is `Software\A` and the item is `B`.
  const int cut = text::find_last(p, "\\");  // 1-based, 0 when none
  std::string key = cut > 0 ? p.substr(0, static_cast<size_t>(cut) - 1) : std::string();
  std::string item = cut > 0 ? p.substr(static_cast<size_t>(cut)) : p;
  if (is_key && item.empty()) return false;
  if (!is_key && key.empty()) return false;  // a value needs a key to live in

  RegistryStore& store = platform.registry();
  const RegistryView view = platform.registry_view();
  const bool deleted = delete_in(store, root, view, key, item, is_key);
  // For a key, the test covers the deleted key itself, so `Software\` alone also counts as shared.
  const std::string where = is_key ? (key.empty() ? item : key + "\\" + item) : key;
  if (is_shared_between_views(root, where)) {
    const RegistryView other =
        view == RegistryView::View64 ? RegistryView::Default : RegistryView::View64;
    // This result is dropped: the item may exist in one view only.
    delete_in(store, root, other, key, item, is_key);
  }
  return deleted;
}

}  // namespace lum
