// The tool archive packed at build time: the five tools at its root,
// deflated, executable.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "tools/tool_harness.h"

namespace toolstest {
namespace {

uint32_t le32(const std::string& s, size_t at) {
  return uint8_t(s[at]) | uint8_t(s[at + 1]) << 8 | uint8_t(s[at + 2]) << 16 | uint32_t(uint8_t(s[at + 3])) << 24;
}
uint16_t le16(const std::string& s, size_t at) { return uint16_t(uint8_t(s[at]) | uint8_t(s[at + 1]) << 8); }

struct Entry {
  uint16_t method;
  uint32_t mode;
  uint32_t size;
};

// Reads the central directory of a ZIP file.
std::map<std::string, Entry> zip_entries(const std::string& zip) {
  std::map<std::string, Entry> out;
  const size_t eocd = zip.rfind(std::string("PK\x05\x06", 4));
  if (eocd == std::string::npos) return out;
  size_t at = le32(zip, eocd + 16);
  const uint16_t count = le16(zip, eocd + 10);
  for (uint16_t i = 0; i < count && at + 46 <= zip.size(); ++i) {
    if (le32(zip, at) != 0x02014b50) break;
    const uint16_t name_len = le16(zip, at + 28), extra = le16(zip, at + 30), comment = le16(zip, at + 32);
    const std::string name = zip.substr(at + 46, name_len);
    out[name] = Entry{le16(zip, at + 10), le32(zip, at + 38) >> 16, le32(zip, at + 24)};
    at += 46 + name_len + extra + comment;
  }
  return out;
}

TEST(ToolsArchive, HoldsTheFiveToolsExecutableAtItsRoot) {
  const std::string path = std::string(LUMAREST_TOOLS_DIR) + "/../tool-archive/Encoder.zip";
  ASSERT_TRUE(file_exists(path)) << "the lumarest_tools target packs " << path;
  const auto entries = zip_entries(read_file(path));
  ASSERT_EQ(entries.size(), 5u);
  for (const char* name : {"eac3to.exe", "lame.exe", "mac.exe", "neroAacEnc.exe", "Tranzcode.exe"}) {
    auto it = entries.find(name);
    ASSERT_NE(it, entries.end()) << name;
    EXPECT_EQ(it->second.method, 8) << name;          // deflate
    EXPECT_EQ(it->second.mode & 0777, 0755u) << name;  // rwxr-xr-x
    EXPECT_GT(it->second.size, 10000u) << name;
  }
}

}  // namespace
}  // namespace toolstest
