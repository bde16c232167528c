#include "platform/registry_delete.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace lum {
namespace {

constexpr auto HKCU = RegistryRoot::CurrentUser;
constexpr auto HKLM = RegistryRoot::LocalMachine;
constexpr auto Def = RegistryView::Default;
constexpr auto V64 = RegistryView::View64;
const std::string kKey = "Software\\Minnetonka Audio Software\\Surcode MLP\\OPTIONS";

// A path ending with "\" names a key, any other a value; the item goes from
// the 64-bit view on a 64-bit system, and from both views where the current
// user's Software key is shared between them.
TEST(DeleteRegistryItem, ValueOrKeyInTheViewOfTheSystem) {
  struct Case {
    const char* what;
    bool is_64bit;
    int root;
    std::string path;
    bool result;
    bool value_left_default, value_left_64, key_left_default;
  } cases[] = {
      {"value, 64-bit, shared key", true, 3, kKey + "\\WAVEFILE3", true, false, false, true},
      {"value, 32-bit", false, 3, kKey + "\\WAVEFILE3", true, false, false, true},
      {"value name in another case", true, 3, kKey + "\\wavefile3", true, false, false, true},
      {"missing value", true, 3, kKey + "\\WAVEFILE5", false, true, true, true},
      {"key", true, 3, kKey + "\\", true, false, false, false},
      {"missing key", true, 3, kKey + "\\Nothing\\", false, true, true, true},
      {"root outside 1..5", true, 9, kKey + "\\WAVEFILE3", false, true, true, true},
      {"a value needs a key", true, 3, "WAVEFILE3", false, true, true, true},
  };
  for (const auto& c : cases) {
    testing::TempFolder tmp;
    PlatformPaths paths;
    paths.registry_file = tmp.path() + "reg.sqlite";
    paths.is_64bit = c.is_64bit;
    Platform platform(paths);
    RegistryStore& reg = platform.registry();
    for (auto view : {Def, V64})
      ASSERT_TRUE(reg.set_value(HKCU, view, kKey, "WAVEFILE3", RegistryType::Sz, std::string("x\0", 2)));

    EXPECT_EQ(delete_registry_item(platform, c.root, c.path), c.result) << c.what;
    EXPECT_EQ(reg.value(HKCU, Def, kKey, "WAVEFILE3").has_value(), c.value_left_default) << c.what;
    EXPECT_EQ(reg.value(HKCU, V64, kKey, "WAVEFILE3").has_value(), c.value_left_64) << c.what;
    EXPECT_EQ(reg.key_exists(HKCU, Def, kKey), c.key_left_default) << c.what;
  }
}

// Outside the shared key the views stay apart: a 64-bit delete leaves the
// default view's value.
TEST(DeleteRegistryItem, UnsharedKeysKeepTheOtherView) {
  testing::TempFolder tmp;
  PlatformPaths paths;
  paths.registry_file = tmp.path() + "reg.sqlite";
  paths.is_64bit = true;
  Platform platform(paths);
  RegistryStore& reg = platform.registry();
  for (auto view : {Def, V64})
    ASSERT_TRUE(reg.set_value(HKLM, view, "Software\\A", "v", RegistryType::Dword, dword_bytes(1)));
  EXPECT_TRUE(delete_registry_item(platform, 4, "Software\\A\\v"));
  EXPECT_FALSE(reg.value(HKLM, V64, "Software\\A", "v").has_value());
  EXPECT_TRUE(reg.value(HKLM, Def, "Software\\A", "v").has_value());
}

}  // namespace
}  // namespace lum
