#pragma once
// The product's name, version and the maker's web addresses.
namespace lum::app_info {

inline constexpr const char* kProductName = "Lumarest";
inline constexpr const char* kVersion = "1.0";

inline constexpr const char* kHomePage = "https://www.lumarest.cn/";
inline constexpr const char* kUpgradePage = "https://www.lumarest.cn/upgrade";
inline constexpr const char* kHelpForumPage = "https://www.lumarest.cn/forum";
inline constexpr const char* kFormatHelpPage = "https://www.lumarest.cn/help/formats";

}  // namespace lum::app_info
