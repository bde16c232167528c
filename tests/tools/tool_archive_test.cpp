// The tool archive packed at build time: the tool program at its root,
// deflated, executable, and the five tools' names as links to it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <map>

#include "support/build_tree.h"
#include "tools/tool_harness.h"

namespace toolstest {
namespace {

// Each char goes through uint8_t because a signed char of 0x80 or more would spread ones over the
// higher bytes. The top byte is widened to uint32_t before its shift, which would not fit an int.
uint32_t le32(const std::string& s, size_t at) {
  return uint8_t(s[at]) | uint8_t(s[at + 1]) << 8 | uint8_t(s[at + 2]) << 16 | uint32_t(uint8_t(s[at + 3])) << 24;
}
uint16_t le16(const std::string& s, size_t at) { return uint16_t(uint8_t(s[at]) | uint8_t(s[at + 1]) << 8); }

struct Entry {
  uint16_t method;
  // Unix file type and permissions, taken from the upper 16 bits of the entry's external
  // attributes.
  uint32_t mode;
  uint32_t size;
  std::string data;  // stored entries only
};

// Reads the central directory of a ZIP file.
std::map<std::string, Entry> zip_entries(const std::string& zip) {
  std::map<std::string, Entry> out;
  // The end record closes the archive, so the search runs backwards from the end. Without the
  // record the map stays empty.
  const size_t eocd = zip.rfind(std::string("PK\x05\x06", 4));
  if (eocd == std::string::npos) return out;
  size_t at = le32(zip, eocd + 16);
  const uint16_t count = le16(zip, eocd + 10);
  // 46 bytes is the fixed part of a central directory header; its name, extra field and comment
  // follow and are stepped over at the end of the round.
  for (uint16_t i = 0; i < count && at + 46 <= zip.size(); ++i) {
    if (le32(zip, at) != 0x02014b50) break;
    const uint16_t name_len = le16(zip, at + 28), extra = le16(zip, at + 30), comment = le16(zip, at + 32);
    const std::string name = zip.substr(at + 46, name_len);
    Entry e{le16(zip, at + 10), le32(zip, at + 38) >> 16, le32(zip, at + 24), {}};
    const size_t local = le32(zip, at + 42);
    // The data begins after the local header's 30 fixed bytes and that header's own name and extra
    // field, whose lengths may differ from those in the central directory.
    if (e.method == 0 && local + 30 <= zip.size())
      e.data = zip.substr(local + 30 + le16(zip, local + 26) + le16(zip, local + 28), le32(zip, at + 20));
    out[name] = e;
    at += 46 + name_len + extra + comment;
  }
  return out;
}

TEST(ToolsArchive, HoldsTheToolProgramOnceAndTheFiveToolNamesAsLinksToIt) {
  const std::string path = lum::testing::tools_dir() + "/../tool-archive/Encoder.zip";
  ASSERT_TRUE(file_exists(path)) << "the lumarest_tools target packs " << path;
  const std::string zip = read_file(path);
  const auto entries = zip_entries(zip);
  // The program itself and its five links.
  ASSERT_EQ(entries.size(), 6u);
  auto program = entries.find("lumarest-tools");
  ASSERT_NE(program, entries.end());
  EXPECT_EQ(program->second.method, 8);                   // deflate
  EXPECT_EQ(program->second.mode, uint32_t(S_IFREG | 0755));  // rwxr-xr-x
  // This is the unpacked size, not the deflated one.
  EXPECT_GT(program->second.size, 100000u);
  for (const char* name : {"eac3to.exe", "lame.exe", "mac.exe", "neroAacEnc.exe", "Tranzcode.exe"}) {
    auto it = entries.find(name);
    ASSERT_NE(it, entries.end()) << name;
    EXPECT_EQ(it->second.mode & S_IFMT, uint32_t(S_IFLNK)) << name;
    EXPECT_EQ(it->second.method, 0) << name;  // stored: the data is the link's target
    EXPECT_EQ(it->second.data, "lumarest-tools") << name;
  }
}

}  // namespace
}  // namespace toolstest
