/*
 * Exercises the file functions against a real temporary folder, so the results come from the disk
 * and not from a mock. Paths go in as GBK text, while std::filesystem, stat and symlink see UTF-8
 * names, which shows that conversion happens at the boundary. Each test makes its own folder,
 * builds up state step by step with ASSERT and then checks outcomes with EXPECT, so a broken setup
 * ends the test early. Failures are expected as plain results such as false, -1 or an empty
 * optional. The later tests run tables of names through listing, sorting and wildcard matching.
 */
#include "core/file_ops.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "core/encoding.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

namespace lum {
namespace {

using fs::EntryKind;

std::vector<std::string> sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// Keeps only the permission bits, including setuid, setgid and sticky. The struct starts zeroed,
// so a failed stat gives 0 and the comparison with 0755 fails.
unsigned mode_of(const std::string& gbk_path) {
  struct stat st {};
  ::stat(gbk_to_utf8(gbk_path).c_str(), &st);
  return st.st_mode & 07777;
}

TEST(FileOps, GbkNamesAreUtf8OnDiskAndReadBack) {
  testing::TempFolder tmp;
  std::string folder = tmp.path() + G("音轨") + "/";
  ASSERT_TRUE(fs::make_folder(folder));
  EXPECT_TRUE(fs::make_folder(folder)) << "an existing folder is fine";
  EXPECT_TRUE(std::filesystem::is_directory(tmp.path() + "音轨"));

  std::string file = folder + G("第一首.wav");
  // The length is given because the text holds a NUL after "RIFF", where the plain constructor
  // would stop: 4 + 3 control bytes + 5 for " data" is 12.
  std::string data("RIFF\0\x01\x02 data", 12);
  ASSERT_TRUE(fs::write_file(file, data));
  EXPECT_TRUE(std::filesystem::is_regular_file(tmp.path() + "音轨/第一首.wav"));
  EXPECT_TRUE(fs::exists(file));
  EXPECT_TRUE(fs::is_file(file));
  EXPECT_FALSE(fs::is_folder(file));
  EXPECT_TRUE(fs::is_folder(folder));
  EXPECT_EQ(fs::size_of(file), 12);
  // A missing file gives -1, which keeps it apart from an empty file of size 0.
  EXPECT_EQ(fs::size_of(folder + "missing"), -1);
  EXPECT_FALSE(fs::exists(folder + "missing"));

  EXPECT_EQ(fs::read_file(file, 1 << 20), data);
  // The second argument caps the bytes read: a longer file is cut, not refused, and a cap of 0
  // gives an empty string that still counts as success.
  EXPECT_EQ(fs::read_file(file, 4), std::string("RIFF"));
  EXPECT_EQ(fs::read_file(file, 0), std::string());
  EXPECT_FALSE(fs::read_file(folder + "missing", 10).has_value());
  EXPECT_FALSE(fs::read_file(folder, 10).has_value());

  ASSERT_TRUE(fs::write_file(file, "x"));
  EXPECT_EQ(fs::read_file(file, 100), std::string("x")) << "write replaces";

  EXPECT_FALSE(fs::make_folder(file)) << "a file is in the way";
  EXPECT_FALSE(fs::make_folder(tmp.path() + "a/b")) << "one level only";
}

TEST(FileOps, CopyReplacesAndKeepsPermissions) {
  testing::TempFolder tmp;
  std::string from = tmp.path() + "tool.exe", to = tmp.path() + G("副本.exe");
  ASSERT_TRUE(fs::write_file(from, "new contents"));
  ASSERT_TRUE(fs::set_permissions(from, 0755));
  EXPECT_EQ(mode_of(from), 0755u);
  // The old target is 24 bytes and the source 12, so a copy that did not truncate would leave a
  // tail behind.
  ASSERT_TRUE(fs::write_file(to, "an older and longer text"));

  ASSERT_TRUE(fs::copy_file(from, to));
  EXPECT_EQ(fs::read_file(to, 100), std::string("new contents"));
  EXPECT_EQ(mode_of(to), 0755u);

  // Opening the target for writing first would empty the source here, so the contents are read
  // again afterwards.
  EXPECT_TRUE(fs::copy_file(from, from));
  EXPECT_EQ(fs::read_file(from, 100), std::string("new contents")) << "copy onto itself";
  EXPECT_FALSE(fs::copy_file(tmp.path() + "missing", to));
  EXPECT_FALSE(fs::copy_file(tmp.path(), to)) << "a folder is not copied";
}

TEST(FileOps, MoveNeverReplaces) {
  testing::TempFolder tmp;
  std::string a = tmp.path() + "a.wav", b = tmp.path() + G("乙.wav");
  ASSERT_TRUE(fs::write_file(a, "A"));
  ASSERT_TRUE(fs::move_file(a, b));
  EXPECT_FALSE(fs::exists(a));
  EXPECT_EQ(fs::read_file(b, 10), std::string("A"));

  // The source name exists again with other contents, so the refused move can be checked at both
  // ends: neither file may change.
  ASSERT_TRUE(fs::write_file(a, "other"));
  EXPECT_FALSE(fs::move_file(a, b));
  EXPECT_EQ(fs::read_file(a, 10), std::string("other"));
  EXPECT_EQ(fs::read_file(b, 10), std::string("A"));

  std::string folder = tmp.path() + "f", moved = tmp.path() + "g";
  ASSERT_TRUE(fs::make_folder(folder));
  ASSERT_TRUE(fs::make_folder(moved));
  // A plain POSIX rename would replace an empty folder, so success here would mean the no-replace
  // rule is left to rename alone.
  EXPECT_FALSE(fs::move_file(folder, moved)) << "an empty folder is not replaced either";
  ASSERT_TRUE(fs::remove_tree(moved));
  EXPECT_TRUE(fs::move_file(folder, moved));
  EXPECT_TRUE(fs::is_folder(moved));
  EXPECT_FALSE(fs::move_file(tmp.path() + "missing", tmp.path() + "x"));
}

TEST(FileOps, RemoveTreeRemovesLinksNotTheirTargets) {
  testing::TempFolder tmp;
  std::string keep = tmp.path() + "keep/";
  ASSERT_TRUE(fs::make_folder(keep));
  ASSERT_TRUE(fs::write_file(keep + "precious", "1"));

  std::string tree = tmp.path() + "tree/";
  ASSERT_TRUE(fs::make_folder(tree));
  ASSERT_TRUE(fs::make_folder(tree + G("子目录")));
  // A hidden file one level down: if the walk skipped dot names or did not descend, the folder
  // would not be empty and could not be removed.
  ASSERT_TRUE(fs::write_file(tree + G("子目录") + "/.hidden", "1"));
  ASSERT_TRUE(fs::write_file(tree + "file", "1"));
  // The link points at a folder outside the tree. Following it would delete "precious", which is
  // checked after the removal.
  ASSERT_EQ(::symlink((tmp.path() + "keep").c_str(), (tree + "link").c_str()), 0);

  EXPECT_TRUE(fs::remove_tree(tree));
  EXPECT_FALSE(fs::exists(tree));
  EXPECT_TRUE(fs::is_file(keep + "precious"));
  // Removing an absent tree succeeds, unlike remove_file, which returns false the second time.
  EXPECT_TRUE(fs::remove_tree(tree)) << "nothing there is fine";

  EXPECT_TRUE(fs::remove_file(keep + "precious"));
  EXPECT_FALSE(fs::remove_file(keep + "precious"));
}

TEST(FileOps, ListFolderMatchesWildcardsIgnoringAsciiCase) {
  testing::TempFolder tmp;
  for (const char* name : {"A.WAV", "b.wav", ".hidden.wav", "c.wav.txt", "d.flac"})
    ASSERT_TRUE(fs::write_file(tmp.path() + name, "x"));
  ASSERT_TRUE(fs::write_file(tmp.path() + G("中文.Wav"), "x"));
  ASSERT_TRUE(fs::make_folder(tmp.path() + "sub.wav"));
  ASSERT_TRUE(fs::make_folder(tmp.path() + ".git"));
  // The link's own name matches *.wav and its target is a regular file, so it is expected among
  // the files.
  ASSERT_EQ(::symlink((tmp.path() + "d.flac").c_str(), (tmp.path() + "link.wav").c_str()), 0);

  // Listing is compared as a sorted set here, since the order has a test of its own. Dot names are
  // included, "c.wav.txt" is not, and the folder "sub.wav" is left out by its kind.
  EXPECT_EQ(sorted(fs::list_folder(tmp.path(), "*.wav", EntryKind::Files)),
            sorted({".hidden.wav", "A.WAV", "b.wav", G("中文.Wav"), "link.wav"}));
  EXPECT_EQ(sorted(fs::list_folder(tmp.path(), "*", EntryKind::Folders)),
            sorted({".git", "sub.wav"}));
  EXPECT_EQ(fs::list_folder(tmp.path(), "?.FLAC", EntryKind::Files),
            std::vector<std::string>{"d.flac"});
  EXPECT_TRUE(fs::list_folder(tmp.path() + "missing/", "*", EntryKind::Files).empty());
}

TEST(FileOps, NamesAreSortedAsTheWindowsFileSystemListsThem) {
  struct Case {
    std::vector<std::string> names, expected;
  };
  // Letters compare as capitals: "Z" (5A) comes before "[" (5B) and "_" (5F), whereas folding to
  // lower case would put "z" (7A) after both. For the Chinese names U+4E2D precedes U+97F3,
  // although their GBK bytes, D6D0 and D2F4, would give the opposite order.
  const Case cases[] = {
      {{"b.wav", "A.wav", "C.wav", "a.WAV"}, {"A.wav", "a.WAV", "b.wav", "C.wav"}},
      {{"10.wav", "9.wav", "1.wav"}, {"1.wav", "10.wav", "9.wav"}},  // not numeric
      {{"_a", "Z", "a_", "[x"}, {"a_", "Z", "[x", "_a"}},  // letters as capitals
      {{G("音轨"), "z", G("中文")}, {"z", G("中文"), G("音轨")}},  // by UTF-16 value
  };
  for (const auto& c : cases) {
    testing::TempFolder tmp;
    for (const auto& n : c.names) ASSERT_TRUE(fs::write_file(tmp.path() + n, "x"));
    EXPECT_EQ(fs::list_folder(tmp.path(), "*", EntryKind::Files), c.expected) << c.names[0];
    // The in-place sort must agree with the order list_folder returns, so it starts from the
    // unsorted names again.
    auto again = c.names;
    fs::sort_names(again);
    EXPECT_EQ(again, c.expected);
  }
}

TEST(FileOps, WildcardRules) {
  struct Case {
    std::string pattern, name;
    bool match;
  };
  // The pattern must cover the whole name, and "*.*" needs a real dot. The split literals such as
  // "\x81" "a.txt" are needed because a hex escape would otherwise swallow the following "a".
  const Case cases[] = {
      {"*.wav", "A.WAV", true},
      {"*.wav", "a.wav.txt", false},
      {"*", "", true},
      {"*", "anything", true},
      {"?", "", false},
      {"a?c", "abc", true},
      {"a?c", "ac", false},
      {"*a*b*", "xxaxxbxx", true},
      {"*a*b", "xxaxxbxxc", false},
      {"*.*", "noext", false},
      {G("?.wav"), G("中.wav"), true},  // ? stands for a whole two-byte character
      {G("??.wav"), G("中.wav"), false},
      {G("中*"), G("中文"), true},
      // 0x81 0x41 and 0x81 0x61 are different characters: the trail byte is
      // never folded like an ASCII letter.
      {"\x81" "a.txt", "\x81" "A.txt", false},
      {"\x81" "A*", "\x81" "A.txt", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(fs::wildcard_match(c.pattern, c.name), c.match)
        << gbk_to_utf8(c.pattern) << " vs " << gbk_to_utf8(c.name);
}

TEST(FileOps, FailuresAreResults) {
  testing::TempFolder tmp;
  EXPECT_FALSE(fs::set_permissions(tmp.path() + "missing", 0644));
  EXPECT_FALSE(fs::write_file(tmp.path() + "missing/f", "x"));
  EXPECT_FALSE(fs::exists(""));
  EXPECT_FALSE(fs::write_file("", "x"));
  // An empty path is refused, while a path that merely does not exist counts as removed.
  EXPECT_FALSE(fs::remove_tree(""));

  std::string locked = tmp.path() + "locked/";
  ASSERT_TRUE(fs::make_folder(locked));
  ASSERT_TRUE(fs::set_permissions(locked, 0555));
  // The outer folder must be passable for other users; otherwise the calls below would fail there
  // and not at the locked folder.
  ASSERT_TRUE(fs::set_permissions(tmp.path(), 0755));
  // Permission bits do not hold back root, so the check runs unprivileged. The three conditions
  // are joined into the one result the callback returns.
  EXPECT_TRUE(testing::run_unprivileged([&] {
    return !fs::write_file(locked + "f", "x") && !fs::make_folder(locked + "sub") &&
           !fs::exists(locked + "f");
  }));
}

}  // namespace
}  // namespace lum
