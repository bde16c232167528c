/*
 * Checks how the output folder is chosen, stored and prepared when the program starts or its
 * settings button is used. Each test scripts the dialog answers, runs establish_work_folders, then
 * compares the resulting path, the folders on disk, the dialogs shown and the bytes of the
 * settings file. A readable settings file settles the folder without questions, unless asking is
 * forced; a bad one leads to the dialogs again. Answers must be queued before the call, as the
 * dialogs take place inside it.
 */
#include "app/work_folders.h"

#include <gtest/gtest.h>

#include "core/encoding.h"
#include "core/file_ops.h"
#include "core/packed_record.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace lum::testing {
namespace {

using Names = std::vector<std::string>;

// Keeps the program folder and the drive root apart inside one temporary folder, so the settings
// file and the default output folder cannot be mixed up.
class WorkFolders : public ::testing::Test {
 protected:
  TempFolder tmp;
  ScriptedDialogs dialogs;
  WorkPaths work;

  void SetUp() override {
    // The slash is needed because the default folder is this root with "Lumarest/" joined straight
    // on.
    work.drive_root = tmp.make_folder("home") + "/";
    tmp.make_folder("prog");
  }
  std::string program_folder() const { return tmp.path() + "prog/"; }
  std::string settings_path() const { return program_folder() + kSettingsFileName; }
  // A missing file reads as an empty string, so a comparison with a packed record then fails
  // plainly.
  std::string settings_file() const { return fs::read_file(settings_path(), 1 << 20).value_or(""); }
  // With ask true the dialogs appear even if a folder is stored; with false they appear only when
  // none can be read.
  void establish(bool ask) { establish_work_folders(work, dialogs, program_folder(), ask); }
  bool asked() const { return !dialogs.folder_prompts.empty(); }
};

TEST_F(WorkFolders, FirstStartAsksAndMakesTheFolderWithItsSubfoldersInOrder) {
  std::string out = tmp.path() + G("输出");
  dialogs.folder_answers.push_back(out);
  establish(false);

  // The explanation has to come before the folder dialog, and nothing may follow a successful
  // choice.
  EXPECT_EQ(dialogs.calls, (Names{"message", "folder"}));
  const auto& info = dialogs.messages.at(0);
  EXPECT_EQ(info.text, G("设置输出文件夹，用于存放音乐光盘或转换格式后的文件等！"));
  EXPECT_EQ(info.title, G("设置输出文件夹"));
  EXPECT_EQ(info.icon, MessageIcon::Information);
  EXPECT_EQ(dialogs.folder_prompts, (Names{G("请选择输出文件夹")}));

  // The chosen path had no slash at its end; one is added, since subfolder names are joined
  // directly to it.
  EXPECT_EQ(work.output_root, out + "/");
  EXPECT_EQ(work_subfolder_names(),
            (Names{G("音轨"), G("背景"), G("光盘"), "DTS(DVD)", "DTS(CD)", "MLP(DVD-Audio)",
                   "WAV(CD)", "WAV(DVD)", "AC3(DVD)", "FLAC", "M4A", "PCM", "MP3", "APE"}));
  for (const auto& name : work_subfolder_names())
    EXPECT_TRUE(fs::is_folder(work.output_root + name)) << name;
}

TEST_F(WorkFolders, AFolderThatEndsWithTheSeparatorKeepsExactlyOne) {
  dialogs.folder_answers.push_back(tmp.path());  // ends with "/" already
  establish(false);
  EXPECT_EQ(work.output_root, tmp.path());
}

TEST_F(WorkFolders, SettingsFileRoundTripsByteForByteAndIsWrittenAgainEachStart) {
  // Non-ASCII text, a space, a dollar sign, a backquote and a double quote must all be stored as
  // plain bytes.
  std::string out = tmp.path() + G("音乐 输出$`\"");
  dialogs.folder_answers.push_back(out);
  establish(false);
  const std::string first = settings_file();
  EXPECT_EQ(first, pack_record(out + "/"));
  EXPECT_EQ(read_settings(first), out + "/");

  fs::remove_file(settings_path());
  fs::write_file(settings_path(), first);
  // A fresh object has no output folder yet, so the one it ends with can only come from the
  // settings file.
  WorkPaths again;
  again.drive_root = work.drive_root;
  establish_work_folders(again, dialogs, program_folder(), false);
  EXPECT_EQ(again.output_root, out + "/");
  EXPECT_EQ(dialogs.calls.size(), 2u);  // nothing asked the second time
  EXPECT_EQ(settings_file(), first);
}

TEST_F(WorkFolders, ABadSettingsFileMakesTheProgramAskAgain) {
  std::string good = pack_record(tmp.path() + "x/");
  std::string other_magic = good;
  other_magic[0] = 0x0E;
  std::string damaged = good;
  // Changes some bits of the third byte from the end and leaves the header as it was.
  damaged[damaged.size() - 3] ^= 0x55;
  std::string absurd = good;
  // Bytes 4 to 7 hold the stated length, lowest byte first, so these four read as 2,147,483,647.
  absurd.replace(4, 4, "\xFF\xFF\xFF\x7F");  // 2 GiB stated
  std::string short_length = good;
  // The explicit count of 4 is needed: without it the string would end at the first zero byte and
  // the record would shrink by three.
  short_length.replace(4, 4, std::string("\x01\x00\x00\x00", 4));  // inflates past twice 1
  // Cutting at 7 bytes ends inside the length field, one byte short. A record packed from an empty
  // path is well formed but names no folder, so it too must lead to the question.
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"short", good.substr(0, 7)},
      {"other magic", other_magic},
      {"damaged stream", damaged},
      {"absurd length", absurd},
      {"too long for its length", short_length},
      {"header only", pack_record("")},
      {"large garbage", std::string(200000, '\x0D')},
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    // Clears the answers and the recorded prompts of the case before, so each case proves that it
    // asked by itself.
    dialogs = ScriptedDialogs();
    dialogs.folder_answers.push_back(tmp.path() + "chosen");
    fs::write_file(settings_path(), bytes);
    WorkPaths fresh;
    fresh.drive_root = work.drive_root;
    establish_work_folders(fresh, dialogs, program_folder(), false);
    EXPECT_TRUE(!dialogs.folder_prompts.empty());
    EXPECT_EQ(fresh.output_root, tmp.path() + "chosen/");
    // The bad file must be replaced by a good record, or the next start would ask again.
    EXPECT_EQ(settings_file(), pack_record(tmp.path() + "chosen/"));
  }
}

TEST_F(WorkFolders, CancellingGivesTheDefaultFolderWithAWarningEvenWhenOneWasSet) {
  fs::write_file(settings_path(), pack_record(tmp.path() + "before/"));
  // No folder answer is queued, which stands for a cancelled dialog.
  establish(true);  // the toolbar's settings button; the dialog is cancelled

  EXPECT_EQ(dialogs.calls, (Names{"message", "folder", "message"}));
  const auto& warning = dialogs.messages.at(1);
  EXPECT_EQ(warning.text, G("输出文件夹设置失败，已经默认建立【Lumarest】文件夹！"));
  EXPECT_EQ(ScriptedDialogs::shown_title(warning), G("信息："));
  EXPECT_EQ(warning.icon, MessageIcon::Exclamation);
  // Cancelling does not fall back to the stored "before/" folder: the default takes its place and
  // is saved as well.
  EXPECT_EQ(work.output_root, work.drive_root + "Lumarest/");
  EXPECT_TRUE(fs::is_folder(work.drive_root + "Lumarest/" + G("音轨")));
  EXPECT_EQ(settings_file(), pack_record(work.drive_root + "Lumarest/"));
}

TEST_F(WorkFolders, AProgramFolderThatCannotBeWrittenNeverStopsTheStart) {
  // The settings file cannot be written where the program folder is missing.
  WorkPaths s;
  s.drive_root = work.drive_root;
  dialogs.folder_answers.push_back(tmp.path() + "out");
  establish_work_folders(s, dialogs, tmp.path() + "missing/prog/", false);
  EXPECT_EQ(s.output_root, tmp.path() + "out/");
  EXPECT_TRUE(fs::is_folder(s.output_root + "APE"));
  // The failed write must not create the missing program folder as a side effect.
  EXPECT_FALSE(fs::exists(tmp.path() + "missing"));
}

}  // namespace
}  // namespace lum::testing
