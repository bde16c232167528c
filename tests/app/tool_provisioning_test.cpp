/*
 * Runs provision_encoder_tools on scratch homes with small archives built here, and checks the
 * files and registry values it leaves. The tools go into Encoder/ under the work paths' drive
 * root, a link adds the second spelling of one tool, and compatibility layers are written for the
 * tools and for the program itself. An old coder/ folder may be removed on the way. The cases get
 * a ScratchPlatform of their own, so neither files nor registry values carry over between them.
 * The call returns no result that is looked at, so failures show only in what is on disk or in the
 * registry.
 */
#include "app/tool_provisioning.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "app/registry_write.h"
#include "app/scratch_platform.h"
#include "core/encoding.h"
#include "resources/encoder_archive.h"

namespace lum {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// A small tool archive made with libzip: the five tools and one companion.
Entries tool_entries() {
  return {{"eac3to.exe", "eac3to v1"},       {"Tranzcode.exe", "tranzcode v1"},
          {"lame.exe", "lame v1"},           {"mac.exe", "mac v1"},
          {"neroAacEnc.exe", "nero v1"},     {"libFLAC.dll", std::string(3000, 'f')}};
}

// links: entries that are Unix symbolic links, name -> target.
std::vector<unsigned char> make_zip(const Entries& entries, const Entries& links = {}) {
  // The zip is written to a scratch file and read back, and that file goes away with tmp on
  // return.
  testing::TempFolder tmp;
  std::string path = tmp.path() + "fixture.zip";
  int error = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  EXPECT_NE(z, nullptr);
  // ASSERT macros cannot be used in a function that returns a value, so a failed open is reported
  // above and yields an empty archive.
  if (!z) return {};
  for (const auto& [name, data] : entries) {
    // The last argument 0 leaves the buffer with the caller. libzip reads it only in zip_close, so
    // the entries must stay alive and unchanged until then.
    zip_source_t* src = zip_source_buffer(z, data.data(), data.size(), 0);
    zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8);
  }
  for (const auto& [name, target] : links) {
    zip_source_t* src = zip_source_buffer(z, target.data(), target.size(), 0);
    zip_int64_t i = zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8);
    // A zip keeps the Unix mode in the upper 16 bits of the external attributes: S_IFLNK | 0777 is
    // 0xA1FF, stored as 0xA1FF0000. The entry's data is the link's target.
    zip_file_set_external_attributes(z, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, zip_uint32_t(S_IFLNK | 0777) << 16);
  }
  // Nothing is complete on disk before the close, so the file is read only after it.
  EXPECT_EQ(zip_close(z), 0);
  auto bytes = fs::read_file(path, 1 << 24);
  return bytes ? std::vector<unsigned char>(bytes->begin(), bytes->end())
               : std::vector<unsigned char>{};
}

// Built on first use and then shared by the tests. A test that wants to spoil it has to take a
// copy.
const std::vector<unsigned char>& tool_archive() {
  static const std::vector<unsigned char> zip = make_zip(tool_entries());
  return zip;
}

// Tests also use this for values that must be absent, and expect an empty string for those.
std::string layer_value(testing::ScratchPlatform& env, RegistryView view, const std::string& exe) {
  return env.registry().read_string(RegistryRoot::CurrentUser, view, kCompatLayersKey, exe);
}

// Keeps the order of kEncoderToolNames, which the first-start test compares with the order of the
// registry values.
std::vector<std::string> tool_paths(const std::string& home) {
  std::vector<std::string> paths;
  for (const char* t : kEncoderToolNames) paths.push_back(home + "Encoder/" + t + ".exe");
  return paths;
}

// The marker keeps a file that cannot be read apart from one that is empty.
std::string contents(const std::string& path) { return fs::read_file(path, 1 << 20).value_or("<missing>"); }

TEST(ToolProvisioning, FirstStartOnACleanHome) {
  testing::ScratchPlatform env;
  const std::string home = env.paths().home, tools = home + "Encoder/";
  provision_encoder_tools(env.work, *env.platform, tool_archive());

  ASSERT_TRUE(fs::is_folder(tools));
  for (const auto& [name, data] : tool_entries()) {
    EXPECT_EQ(contents(tools + name), data) << name;
    struct stat st {};
    ASSERT_EQ(::stat((tools + name).c_str(), &st), 0);
    bool exe = name.ends_with(".exe");
    // The archive carries no Unix modes for these entries, yet the .exe files must come out
    // executable and libFLAC.dll must not.
    EXPECT_EQ((st.st_mode & 0111) != 0, exe) << name;
  }
  // Six entries and the link tranzcode.exe make seven.
  EXPECT_EQ(fs::list_folder(tools, "*", fs::EntryKind::Files).size(), tool_entries().size() + 1)
      << "the entries and the second spelling, nothing else";
  // Both spellings name one file.
  EXPECT_TRUE(std::filesystem::is_symlink(tools + "tranzcode.exe"));
  // Asks the file system whether both paths reach the same file, which equal contents alone would
  // not show.
  EXPECT_TRUE(std::filesystem::equivalent(tools + "tranzcode.exe", tools + "Tranzcode.exe"));
  EXPECT_FALSE(fs::exists(home + "Encoder.zip"));

  // Five tool layers in order, then the program's own.
  std::vector<std::string> expected = tool_paths(home);
  expected.push_back(env.paths().program_path);
  EXPECT_EQ(env.registry().value_names(RegistryRoot::CurrentUser, RegistryView::Default,
                                       kCompatLayersKey),
            expected);
  for (const auto& tool : tool_paths(home)) {
    auto v = env.registry().value(RegistryRoot::CurrentUser, RegistryView::Default,
                                  kCompatLayersKey, tool);
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(v->type, RegistryType::Sz);
    // The stored data includes the closing zero, which has to be appended by hand because a
    // std::string made from a literal leaves it out.
    EXPECT_EQ(v->data, std::string("WINXPSP2 DISABLETHEMES DISABLEDWM RUNASADMIN") + '\0');
  }
  EXPECT_EQ(layer_value(env, RegistryView::Default, env.paths().program_path),
            "WINXPSP2 RUNASADMIN");
}

// The archive the program carries holds the five tools under their names.
TEST(ToolProvisioning, TheProgramsOwnArchiveGivesRunnableTools) {
  if (encoder_archive().empty()) GTEST_SKIP() << "the tool archive is not built into this program";
  testing::ScratchPlatform env;
  provision_encoder_tools(env.work, *env.platform, encoder_archive());
  const std::string tools = env.paths().home + "Encoder/";
  for (const char* name : {"eac3to.exe", "tranzcode.exe", "Tranzcode.exe", "lame.exe", "mac.exe",
                           "neroAacEnc.exe"}) {
    EXPECT_GT(fs::size_of(tools + name), 0) << name;
    // access follows links, so for the second spelling this tests the file behind it.
    EXPECT_EQ(::access((tools + name).c_str(), X_OK), 0) << name;
  }
  EXPECT_FALSE(fs::exists(env.paths().home + "Encoder.zip"));
}

TEST(ToolProvisioning, AUsersOwnEncoderZipIsNeverTouched) {
  struct Case {
    const char* what;
    unsigned mode;
  };
  for (const Case& c : {Case{"a file of the user's", 0644}, Case{"a read-only one", 0444}}) {
    SCOPED_TRACE(c.what);
    testing::ScratchPlatform env;
    const std::string zip = env.paths().home + "Encoder.zip";
    ASSERT_TRUE(fs::write_file(zip, "the user's own archive"));
    ASSERT_TRUE(fs::set_permissions(zip, c.mode));
    struct stat before {};
    ASSERT_EQ(::stat(zip.c_str(), &before), 0);

    provision_encoder_tools(env.work, *env.platform, tool_archive());

    EXPECT_EQ(contents(zip), "the user's own archive");
    struct stat after {};
    ASSERT_EQ(::stat(zip.c_str(), &after), 0);
    // An equal inode shows that the file was not swapped for a new one, and an equal time stamp
    // that it was not written in place.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(after.st_mode & 07777, c.mode);
    EXPECT_EQ(contents(env.paths().home + "Encoder/mac.exe"), "mac v1");  // unpacked all the same
  }
}

// One program under the tools' names: link entries become links to another
// entry of the archive, and to nothing else.
TEST(ToolProvisioning, LinkEntriesNameAnotherEntryOnly) {
  testing::ScratchPlatform env;
  const std::string home = env.paths().home, tools = home + "Encoder/";
  // This file really exists, so up.exe and abs.exe are refused for where they point and not
  // because the target is missing.
  fs::write_file(home + "outside.exe", "outside");
  fs::make_folder(tools);
  // An ordinary file already has this name; it must give way to the link.
  fs::write_file(tools + "lame.exe", "old lame");
  // The first three name a real entry. The others climb out of the folder, use an absolute path,
  // name no entry, or point at themselves.
  const Entries links = {{"eac3to.exe", "lumarest-tools"}, {"Tranzcode.exe", "lumarest-tools"},
                         {"lame.exe", "lumarest-tools"},   {"up.exe", "../outside.exe"},
                         {"abs.exe", home + "outside.exe"}, {"ghost.exe", "missing.exe"},
                         {"self.exe", "self.exe"}};
  provision_encoder_tools(env.work, *env.platform, make_zip({{"lumarest-tools", "program"}}, links));

  for (const char* name : {"eac3to.exe", "Tranzcode.exe", "tranzcode.exe", "lame.exe"}) {
    EXPECT_TRUE(std::filesystem::is_symlink(tools + name)) << name;
    EXPECT_EQ(contents(tools + name), "program") << name;
  }
  // The link holds just the entry's name, not a full path.
  EXPECT_EQ(std::filesystem::read_symlink(tools + "eac3to.exe"), "lumarest-tools");
  // A link that leads nowhere would also be a failure, so the link itself is looked for as well as
  // the file.
  for (const char* name : {"up.exe", "abs.exe", "ghost.exe", "self.exe"})
    EXPECT_FALSE(std::filesystem::is_symlink(tools + name) || fs::exists(tools + name)) << name;
  EXPECT_EQ(contents(home + "outside.exe"), "outside");
}

// After an upgrade the folder holds the tools of the version before: every
// tool that differs from the archive's is written again, and nothing else.
TEST(ToolProvisioning, ToolsThatDifferFromTheArchiveAreReplacedAndNothingElse) {
  struct Case {
    const char* what;
    // Gets the path of the tools folder, with its slash, and damages what the first run put there.
    std::function<void(const std::string& tools)> spoil;
  };
  const Case cases[] = {
      {"an older mac.exe", [](const std::string& t) { fs::write_file(t + "mac.exe", "mac v0"); }},
      {"lame.exe deleted", [](const std::string& t) { fs::remove_file(t + "lame.exe"); }},
      {"eac3to.exe lost its execute bits", [](const std::string& t) { fs::set_permissions(t + "eac3to.exe", 0644); }},
      {"everything deleted", [](const std::string& t) {
         fs::remove_tree(t);
         fs::make_folder(t);
       }},
      {"nothing changed", [](const std::string&) {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::ScratchPlatform env;
    const std::string tools = env.paths().home + "Encoder/";
    // The first run stands for the earlier start, spoil for what happened since, and the second
    // run has to repair it.
    provision_encoder_tools(env.work, *env.platform, tool_archive());
    fs::write_file(tools + "notes.txt", "the user's own");
    struct stat before {};
    ::stat(gbk_to_utf8(tools + "neroAacEnc.exe").c_str(), &before);
    c.spoil(tools);
    // The case that deletes everything takes the note along. It is put back so that the second run
    // has a foreign file to leave alone here too.
    if (!fs::exists(tools + "notes.txt")) fs::write_file(tools + "notes.txt", "the user's own");
    provision_encoder_tools(env.work, *env.platform, tool_archive());
    EXPECT_EQ(contents(tools + "mac.exe"), "mac v1");
    EXPECT_EQ(contents(tools + "lame.exe"), "lame v1");
    EXPECT_EQ(contents(tools + "tranzcode.exe"), "tranzcode v1");
    EXPECT_EQ(::access(gbk_to_utf8(tools + "eac3to.exe").c_str(), X_OK), 0);
    EXPECT_EQ(contents(tools + "notes.txt"), "the user's own");
    // A tool that matches is not written again.
    struct stat after {};
    ::stat(gbk_to_utf8(tools + "neroAacEnc.exe").c_str(), &after);
    // With everything deleted this tool had to be written anew, so its inode says nothing. In the
    // other cases an equal inode shows that the matching file was kept.
    if (std::string(c.what) != "everything deleted") {
      EXPECT_EQ(after.st_ino, before.st_ino);
    }
    EXPECT_FALSE(fs::exists(env.paths().home + "Encoder.zip"));
    // Five tools and the program itself; the second run must not add names.
    EXPECT_EQ(env.registry()
                  .value_names(RegistryRoot::CurrentUser, RegistryView::Default, kCompatLayersKey)
                  .size(),
              6u);
  }
}

TEST(ToolProvisioning, OwnLayerOnlyForAProgramNamedDotExe) {
  // The ending is compared with case: "PROGRAM.EXE" and "Lumarest.Exe" get no layer, and
  // "lumarest.exe.old" shows that ".exe" has to come last.
  const std::pair<const char*, bool> cases[] = {
      {"Lumarest.exe", true}, {"PROGRAM.EXE", false}, {"lumarest", false},
      {"lumarest.exe.old", false}, {"Lumarest.Exe", false}};
  for (const auto& [name, layered] : cases) {
    testing::ScratchPlatform env(false, name);
    provision_encoder_tools(env.work, *env.platform, tool_archive());
    EXPECT_EQ(layer_value(env, RegistryView::Default, env.paths().program_path),
              layered ? "WINXPSP2 RUNASADMIN" : "")
        << name;
  }
}

TEST(ToolProvisioning, SixtyFourBitSystemsWriteTheSixtyFourBitView) {
  testing::ScratchPlatform env(true);
  provision_encoder_tools(env.work, *env.platform, tool_archive());
  for (const auto& tool : tool_paths(env.paths().home)) {
    EXPECT_EQ(layer_value(env, RegistryView::View64, tool),
              "WINXPSP2 DISABLETHEMES DISABLEDWM RUNASADMIN");
    // The values go to one view only, so the default view stays empty for the same tool.
    EXPECT_EQ(layer_value(env, RegistryView::Default, tool), "");
  }
  EXPECT_EQ(layer_value(env, RegistryView::View64, env.paths().program_path),
            "WINXPSP2 RUNASADMIN");
}

TEST(ToolProvisioning, WriteRegistryValueAppendsAZeroAndDefaultsToString) {
  testing::ScratchPlatform env;
  Platform& p = *env.platform;
  // The last argument decides whether the given type counts. With true the value is stored as
  // Dword.
  ASSERT_TRUE(write_registry_value(p, RegistryRoot::ClassesRoot, "K", "n", dword_bytes(8),
                                   RegistryType::Dword, true));
  auto v = env.registry().value(RegistryRoot::ClassesRoot, RegistryView::Default, "K", "n");
  ASSERT_TRUE(v.has_value());
  EXPECT_EQ(v->type, RegistryType::Dword);
  // Four bytes of the number 8, lowest first, and the added zero make five. The length is given
  // because the literal holds zeros.
  EXPECT_EQ(v->data, std::string("\x08\0\0\0\0", 5));
  // With false the Dword is ignored and the value becomes a string; it also replaces the number
  // under the same name.
  ASSERT_TRUE(write_registry_value(p, RegistryRoot::ClassesRoot, "K", "n", "text",
                                   RegistryType::Dword, false));
  v = env.registry().value(RegistryRoot::ClassesRoot, RegistryView::Default, "K", "n");
  ASSERT_TRUE(v.has_value());
  EXPECT_EQ(v->type, RegistryType::Sz);
  EXPECT_EQ(v->data, std::string("text\0", 5));
  // Root number 6 is turned down, and the caller learns it from the false result.
  EXPECT_FALSE(write_registry_value(p, static_cast<RegistryRoot>(6), "K", "n", "x",
                                    RegistryType::Sz, false));
}

// The old tools folder "coder/" goes only when it plainly is one.
TEST(ToolProvisioning, CoderFolderIsRemovedOnlyWhenItHoldsNothingButToolFiles) {
  struct Case {
    const char* what;
    Entries files;
    std::vector<std::string> folders;
    bool removed;
  };
  // LAME.EXE shows that letter case does not matter here, and libFLAC.dll that a companion file
  // counts as a tool file. One foreign file or folder is enough to keep the whole folder.
  const Case cases[] = {
      {"old tools", {{"eac3to.exe", "old"}, {"LAME.EXE", "old"}, {"libFLAC.dll", "old"}}, {}, true},
      {"empty", {}, {}, true},
      {"a user's file", {{"notes.txt", "mine"}}, {}, false},
      {"tools and a user's file", {{"eac3to.exe", "old"}, {"main.cpp", "mine"}}, {}, false},
      {"tools and a folder", {{"eac3to.exe", "old"}}, {"project"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::ScratchPlatform env;
    const std::string coder = env.paths().home + "coder/";
    fs::make_folder(coder);
    for (const auto& [name, data] : c.files) fs::write_file(coder + name, data);
    for (const auto& f : c.folders) fs::make_folder(coder + f);
    provision_encoder_tools(env.work, *env.platform, tool_archive());
    EXPECT_EQ(fs::exists(coder), !c.removed);
    if (!c.removed) {
      // A folder that stays must stay whole: the tool files in it are not picked out either.
      for (const auto& [name, data] : c.files) EXPECT_EQ(contents(coder + name), data);
      for (const auto& f : c.folders) EXPECT_TRUE(fs::is_folder(coder + f));
    }
    // Whatever happens to the old folder, the new tools are unpacked.
    EXPECT_EQ(contents(env.paths().home + "Encoder/eac3to.exe"), "eac3to v1");
  }

  // A link named coder/ to a folder of the user's is never followed.
  testing::ScratchPlatform env;
  const std::string mine = env.paths().home + "mine/";
  fs::make_folder(mine);
  // By its contents this folder would pass for old tools, so only the link can be what saves it.
  fs::write_file(mine + "eac3to.exe", "mine");
  ASSERT_EQ(::symlink(mine.c_str(), (env.paths().home + "coder").c_str()), 0);
  provision_encoder_tools(env.work, *env.platform, tool_archive());
  // Reading through the link shows at once that both the link and the file behind it are still
  // there.
  EXPECT_EQ(contents(env.paths().home + "coder/eac3to.exe"), "mine");
}

TEST(ToolProvisioning, FailuresNeverStopTheStart) {
  {
    // A damaged archive: nothing unpacked, no archive file left, layers set.
    testing::ScratchPlatform env;
    std::vector<unsigned char> damaged = tool_archive();
    // Flips bits in every seventh byte from offset 0 on, so the zip's own headers are hit as well
    // as the data.
    for (size_t i = 0; i < damaged.size(); i += 7) damaged[i] ^= 0x5a;
    provision_encoder_tools(env.work, *env.platform, damaged);
    EXPECT_FALSE(fs::exists(env.paths().home + "Encoder.zip"));
    EXPECT_FALSE(fs::exists(env.paths().home + "Encoder/eac3to.exe"));
    EXPECT_EQ(layer_value(env, RegistryView::Default, tool_paths(env.paths().home)[0]),
              "WINXPSP2 DISABLETHEMES DISABLEDWM RUNASADMIN");
    // An archive of no bytes has nothing to check afterwards; the call only has to return.
    provision_encoder_tools(env.work, *env.platform, {});
  }
  {
    // Entries that would land outside the tools folder are not written.
    testing::ScratchPlatform env;
    Entries entries = tool_entries();
    // The bad entries are skipped one by one: the good tools of the same archive still arrive.
    entries.push_back({"../escaped.exe", "x"});
    entries.push_back({"sub/nested.exe", "x"});
    provision_encoder_tools(env.work, *env.platform, make_zip(entries));
    EXPECT_EQ(contents(env.paths().home + "Encoder/eac3to.exe"), "eac3to v1");
    EXPECT_FALSE(fs::exists(env.paths().home + "escaped.exe"));
    EXPECT_FALSE(fs::exists(env.paths().home + "Encoder/sub"));
  }
  {
    // A home that cannot be written: a file stands where the home should be.
    testing::ScratchPlatform env;
    fs::write_file(env.tmp.path() + "blocked", "x");
    // Tool paths are built from drive_root, so this alone moves the work. No folder can be made
    // below an ordinary file.
    env.work.drive_root = env.tmp.path() + "blocked/";
    provision_encoder_tools(env.work, *env.platform, tool_archive());
    EXPECT_EQ(contents(env.tmp.path() + "blocked"), "x");
    // The layers are written for the paths the tools would have, even though no tool could be
    // unpacked there.
    EXPECT_EQ(layer_value(env, RegistryView::Default, env.tmp.path() + "blocked/Encoder/lame.exe"),
              "WINXPSP2 DISABLETHEMES DISABLEDWM RUNASADMIN");
  }
  // Root may write in spite of the mode bits, so the case means something only for another user.
  if (::geteuid() != 0) {
    testing::ScratchPlatform env;
    fs::set_permissions(env.paths().home, 0555);
    provision_encoder_tools(env.work, *env.platform, tool_archive());
    EXPECT_FALSE(fs::exists(env.paths().home + "Encoder"));
    // Gives write access back before the scratch folder is cleared, since nothing can be deleted
    // from a folder of mode 0555.
    fs::set_permissions(env.paths().home, 0755);
  }
  {
    // A damaged registry store: the tools are still written.
    testing::ScratchPlatform env;
    // ScratchPlatform makes only config/, so the store's own folder has to be added before the
    // file can be written.
    fs::make_folder(env.tmp.path() + "config/lumarest");
    fs::write_file(env.paths().registry_file, std::string(4096, 'Z'));
    provision_encoder_tools(env.work, *env.platform, tool_archive());
    EXPECT_EQ(contents(env.paths().home + "Encoder/eac3to.exe"), "eac3to v1");
  }
}

}  // namespace
}  // namespace lum
