/*
 * Exercises RegistryStore, which keeps registry-like keys and typed values in a database file. An
 * entry is addressed by root, view, key path and value name, and the tests write through set_value
 * or create_key and then read back through the other calls. Each test has its own file in a
 * temporary folder, so nothing carries over between tests. The later ones look at the file itself:
 * when it is created, how two processes share it, and how the calls report a database that cannot
 * be used.
 */
#include "platform/registry_store.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "core/encoding.h"
#include "core/file_ops.h"
#include "support/temp_folder.h"

namespace lum {
namespace {

constexpr auto HKCR = RegistryRoot::ClassesRoot;
constexpr auto HKCU = RegistryRoot::CurrentUser;
constexpr auto HKLM = RegistryRoot::LocalMachine;
constexpr auto Def = RegistryView::Default;
constexpr auto V64 = RegistryView::View64;

// Registry strings are stored with their closing zero byte, so test data must carry it as well.
// Adding the character '\0' appends a real byte, while a zero at the end of a literal would be
// lost in the conversion to std::string.
std::string sz(const std::string& s) { return s + '\0'; }

TEST(RegistryStore, TypedValuesRoundTrip) {
  testing::TempFolder tmp;
  RegistryStore reg(tmp.path() + "reg.sqlite");
  const std::string key = "Software\\Minnetonka Audio Software\\Surcode MLP\\OPTIONS";
  struct Case {
    std::string name;
    RegistryType type;
    std::string data;
  };
  // One value for each type used, plus one with an empty name, which is the key's default value.
  // The binary data is built with an explicit length because it contains zero bytes.
  const Case cases[] = {
      {"WAVEFILE7", RegistryType::Sz, sz(G("/音乐/输出.mlp"))},
      {"Path", RegistryType::ExpandSz, sz("%HOME%/x")},
      {"BrowserFlags", RegistryType::Dword, dword_bytes(8)},
      {"Blob", RegistryType::Binary, std::string("\0\x01\xff\0", 4)},
      {"", RegistryType::Sz, sz("default value")},
  };
  for (const auto& c : cases) ASSERT_TRUE(reg.set_value(HKCU, Def, key, c.name, c.type, c.data));
  for (const auto& c : cases) {
    auto v = reg.value(HKCU, Def, key, c.name);
    ASSERT_TRUE(v.has_value()) << c.name;
    EXPECT_EQ(v->type, c.type) << c.name;
    // Compares the raw bytes, closing zeros included; removing them is left to read_string.
    EXPECT_EQ(v->data, c.data) << c.name;
  }
  // The lowest byte comes first, as in the Windows registry.
  EXPECT_EQ(dword_bytes(0x01020304), std::string("\x04\x03\x02\x01", 4));
  // The names come back in the order they were first written, not sorted, and the default value is
  // listed with its empty name.
  EXPECT_EQ(reg.value_names(HKCU, Def, key),
            (std::vector<std::string>{"WAVEFILE7", "Path", "BrowserFlags", "Blob", ""}));

  // Only strings read as strings, up to their zero byte.
  EXPECT_EQ(reg.read_string(HKCU, Def, key, "WAVEFILE7"), G("/音乐/输出.mlp"));
  // The name matches in another case, and %HOME% comes back unexpanded.
  EXPECT_EQ(reg.read_string(HKCU, Def, key, "path"), "%HOME%/x");
  EXPECT_EQ(reg.read_string(HKCU, Def, key, "BrowserFlags"), "");
  EXPECT_EQ(reg.read_string(HKCU, Def, key, "Blob"), "");
  EXPECT_EQ(reg.read_string(HKCU, Def, key, "missing"), "");
  // A missing key, a missing value and a value of another type all read as empty text; value() is
  // the call that tells them apart.
  EXPECT_EQ(reg.read_string(HKCU, Def, key + "\\missing", ""), "");

  // Replacing a value changes its type and data.
  ASSERT_TRUE(reg.set_value(HKCU, Def, key, "blob", RegistryType::Sz, sz("now text")));
  EXPECT_EQ(reg.read_string(HKCU, Def, key, "Blob"), "now text");
  EXPECT_EQ(reg.value_names(HKCU, Def, key).size(), 5u);
}

TEST(RegistryStore, KeyPathsAndNamesIgnoreAsciiCaseAndEmptyComponents) {
  testing::TempFolder tmp;
  RegistryStore reg(tmp.path() + "reg.sqlite");
  ASSERT_TRUE(reg.set_value(HKCR, Def, ".WLD\\", "", RegistryType::Sz, sz("discWelderCHROMEII")));
  EXPECT_EQ(reg.read_string(HKCR, Def, ".wld", ""), "discWelderCHROMEII");
  EXPECT_EQ(reg.read_string(HKCR, Def, "\\.wld\\\\", ""), "discWelderCHROMEII");

  // Creating the deepest key also creates the keys above it, so A\B exists without being asked
  // for.
  ASSERT_TRUE(reg.create_key(HKCU, Def, "A\\B\\C"));
  EXPECT_TRUE(reg.key_exists(HKCU, Def, "a\\b"));
  EXPECT_TRUE(reg.key_exists(HKCU, Def, "A\\B\\c\\"));
  EXPECT_TRUE(reg.key_exists(HKCU, Def, "")) << "a root always exists";
  EXPECT_FALSE(reg.key_exists(HKLM, Def, "A")) << "roots are separate";

  // A two-byte character whose second byte is "\" is one component, and
  // ASCII folding never touches second bytes.
  const std::string odd = "K\x95\\x";
  ASSERT_TRUE(reg.create_key(HKCU, Def, odd));
  // The letters outside the two-byte character still fold, so k and X match K and x.
  EXPECT_TRUE(reg.key_exists(HKCU, Def, "k\x95\\X"));
  // This key would exist if the path had been split at the second byte.
  EXPECT_FALSE(reg.key_exists(HKCU, Def, "K\x95"));
  ASSERT_TRUE(reg.set_value(HKCU, Def, G("软件\\插件"), G("路径"), RegistryType::Sz, sz("p")));
  EXPECT_EQ(reg.read_string(HKCU, Def, G("软件\\插件"), G("路径")), "p");
  // The second byte is the code of "A". If it were folded like a letter, this character and the
  // one ending in 0x61 would become the same key.
  ASSERT_TRUE(reg.create_key(HKCU, Def, "\x81\x41"));
  EXPECT_FALSE(reg.key_exists(HKCU, Def, "\x81\x61"));

  // These are the numbers just below and just above the valid roots, 1 to 5.
  for (int bad : {0, 6}) {
    EXPECT_FALSE(reg.create_key(static_cast<RegistryRoot>(bad), Def, "X"));
    EXPECT_FALSE(
        reg.set_value(static_cast<RegistryRoot>(bad), Def, "X", "", RegistryType::Sz, sz("v")));
  }
}

TEST(RegistryStore, ViewsAreSeparate) {
  testing::TempFolder tmp;
  RegistryStore reg(tmp.path() + "reg.sqlite");
  const std::string key = "Software\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Layers\\";
  ASSERT_TRUE(reg.set_value(HKCU, V64, key, "/x/eac3to.exe", RegistryType::Sz, sz("64")));
  EXPECT_EQ(reg.read_string(HKCU, V64, key, "/x/eac3to.exe"), "64");
  EXPECT_EQ(reg.read_string(HKCU, Def, key, "/x/eac3to.exe"), "");
  // Writing in one view must not create even the key in the other.
  EXPECT_FALSE(reg.key_exists(HKCU, Def, key));
  // The same path and name now exist in both views, and this write must not replace the 64-bit
  // value.
  ASSERT_TRUE(reg.set_value(HKCU, Def, key, "/x/eac3to.exe", RegistryType::Sz, sz("32")));
  EXPECT_EQ(reg.read_string(HKCU, V64, key, "/x/eac3to.exe"), "64");
  EXPECT_EQ(reg.read_string(HKCU, Def, key, "/x/eac3to.exe"), "32");
}

TEST(RegistryStore, DeleteValueAndKeyWithSubkeys) {
  testing::TempFolder tmp;
  RegistryStore reg(tmp.path() + "reg.sqlite");
  // Key2 and Keyboard begin with the same letters as Key but are its siblings. Deleting Key must
  // take what lies below "Key\" and not everything that starts with "Key".
  for (const char* k : {"App\\Key", "App\\Key\\Sub\\Deeper", "App\\Key2", "App\\Keyboard"})
    ASSERT_TRUE(reg.set_value(HKCU, Def, k, "v", RegistryType::Sz, sz(k)));
  ASSERT_TRUE(reg.set_value(HKCU, V64, "App\\Key", "v", RegistryType::Sz, sz("64")));
  ASSERT_TRUE(reg.set_value(HKCU, Def, "App\\Key", "w", RegistryType::Sz, sz("w")));

  EXPECT_TRUE(reg.delete_value(HKCU, Def, "app\\key", "W"));
  EXPECT_FALSE(reg.value(HKCU, Def, "App\\Key", "w").has_value());
  EXPECT_FALSE(reg.delete_value(HKCU, Def, "App\\Key", "w")) << "already gone";
  EXPECT_FALSE(reg.delete_value(HKCU, Def, "App\\Missing", "w"));

  // Removes the key with its values and all levels below it, in this view alone.
  EXPECT_TRUE(reg.delete_key(HKCU, Def, "APP\\KEY"));
  EXPECT_FALSE(reg.key_exists(HKCU, Def, "App\\Key"));
  EXPECT_FALSE(reg.key_exists(HKCU, Def, "App\\Key\\Sub\\Deeper"));
  EXPECT_FALSE(reg.value(HKCU, Def, "App\\Key\\Sub\\Deeper", "v").has_value());
  EXPECT_EQ(reg.read_string(HKCU, Def, "App\\Key2", "v"), "App\\Key2");
  EXPECT_EQ(reg.read_string(HKCU, Def, "App\\Keyboard", "v"), "App\\Keyboard");
  EXPECT_EQ(reg.read_string(HKCU, V64, "App\\Key", "v"), "64");

  // A key created again after deletion starts empty.
  ASSERT_TRUE(reg.create_key(HKCU, Def, "App\\Key"));
  // The old value "v" must not show up again under the new key.
  EXPECT_TRUE(reg.value_names(HKCU, Def, "App\\Key").empty());
  EXPECT_FALSE(reg.delete_key(HKCU, Def, "App\\Missing"));
  EXPECT_FALSE(reg.delete_key(HKCU, Def, "")) << "a root stays";
}

TEST(RegistryStore, OpensLazilyAndCreatesItsFolders) {
  testing::TempFolder tmp;
  std::string db = tmp.path() + G("配置") + "/lumarest/registry.sqlite";
  RegistryStore reg(db);
  EXPECT_FALSE(fs::exists(tmp.path() + G("配置"))) << "nothing before the first use";
  // Even a read that finds nothing counts as the first use: it makes both missing folders and the
  // database file.
  EXPECT_EQ(reg.read_string(HKCU, Def, "X", ""), "");
  EXPECT_TRUE(fs::is_file(db));
}

// Two processes write at the same time into one store, and each sees what the
// other wrote.
TEST(RegistryStore, TwoProcessesShareTheStore) {
  testing::TempFolder tmp;
  const std::string db = tmp.path() + "reg.sqlite";
  // Enough writes on both sides to make it likely that they overlap.
  constexpr int kEach = 150;
  {
    // This store is closed before the fork, because an SQLite connection must not be carried into
    // a child process.
    RegistryStore parent(db);
    ASSERT_TRUE(parent.set_value(HKCU, Def, "Shared", "from parent", RegistryType::Sz, sz("p")));
  }
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The child opens its own connection; it reports through its exit code.
    RegistryStore child(db);
    // Exit code 2 means that the parent's value could not be read, 3 that a write failed. The
    // child leaves through _exit, which skips the exit handlers it inherited from the test
    // program.
    int code = child.read_string(HKCU, Def, "Shared", "from parent") == "p" ? 0 : 2;
    for (int i = 0; i < kEach && code == 0; ++i)
      if (!child.set_value(HKCU, Def, "Shared\\Child", "v" + std::to_string(i),
                           RegistryType::Dword, dword_bytes(static_cast<uint32_t>(i))))
        code = 3;
    ::_exit(code);
  }
  RegistryStore parent(db);
  // Failures are counted and checked later. An ASSERT here would leave the test at once, without
  // waiting for the child.
  int failures = 0;
  for (int i = 0; i < kEach; ++i)
    if (!parent.set_value(HKCU, Def, "Shared\\Parent", "v" + std::to_string(i),
                          RegistryType::Sz, sz("x")))
      ++failures;
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // The exit code has a meaning only if the child ended normally and not by a signal.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(parent.value_names(HKCU, Def, "Shared\\Child").size(), size_t{kEach});
  EXPECT_EQ(parent.value_names(HKCU, Def, "Shared\\Parent").size(), size_t{kEach});
  // The child's last value, v149, must be readable through the parent's own connection.
  auto last = parent.value(HKCU, Def, "Shared\\Child", "v" + std::to_string(kEach - 1));
  ASSERT_TRUE(last.has_value());
  EXPECT_EQ(last->data, dword_bytes(kEach - 1));
}

// Expects each call to report failure through its return value: false, no value, empty text or an
// empty list. EXPECT lets the later calls run after one has gone wrong, so a single run shows them
// all.
void expect_everything_fails(RegistryStore& reg) {
  EXPECT_FALSE(reg.create_key(HKCU, Def, "A"));
  EXPECT_FALSE(reg.set_value(HKCU, Def, "A", "v", RegistryType::Sz, sz("x")));
  EXPECT_FALSE(reg.value(HKCU, Def, "A", "v").has_value());
  EXPECT_EQ(reg.read_string(HKCU, Def, "A", "v"), "");
  EXPECT_FALSE(reg.delete_value(HKCU, Def, "A", "v"));
  EXPECT_FALSE(reg.delete_key(HKCU, Def, "A"));
  EXPECT_TRUE(reg.value_names(HKCU, Def, "A").empty());
}

TEST(RegistryStore, DamagedOrUnreachableDatabaseFailsCleanly) {
  testing::TempFolder tmp;
  {
    const std::string db = tmp.path() + "garbage.sqlite";
    ASSERT_TRUE(fs::write_file(db, std::string(8192, '\x5a')));
    RegistryStore reg(db);
    expect_everything_fails(reg);
    // The read limit lies above 8192 bytes, so a file that had grown would be noticed as well.
    EXPECT_EQ(fs::read_file(db, 10000), std::string(8192, '\x5a')) << "left as it was";
  }
  {
    // A real database whose pages were overwritten after its header.
    const std::string db = tmp.path() + "torn.sqlite";
    {
      // The inner block closes the store, so its connection is gone before the file is read and
      // overwritten.
      RegistryStore reg(db);
      for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(reg.set_value(HKCU, Def, "K" + std::to_string(i), "v", RegistryType::Sz,
                                  sz(std::string(200, 'x'))));
    }
    auto bytes = fs::read_file(db, 1 << 24);
    ASSERT_TRUE(bytes.has_value());
    // Makes sure that there is data beyond the first 4096 bytes to damage; fifty values of 200
    // characters are enough for that.
    ASSERT_GT(bytes->size(), 4096u);
    // An SQLite header is 100 bytes long. Leaving it whole means that the file still looks like a
    // database, and the damage shows up when its content is read.
    for (size_t i = 100; i < bytes->size(); ++i) (*bytes)[i] = static_cast<char>(i * 7);
    ASSERT_TRUE(fs::write_file(db, *bytes));
    RegistryStore reg(db);
    expect_everything_fails(reg);
  }
  {
    // The folder of the database cannot be made: a file is in the way.
    ASSERT_TRUE(fs::write_file(tmp.path() + "file", "x"));
    RegistryStore reg(tmp.path() + "file/lumarest/registry.sqlite");
    expect_everything_fails(reg);
  }
}

}  // namespace
}  // namespace lum
