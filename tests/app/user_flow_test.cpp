// One session at the window as a user has it: add a 5.1 file, detect it,
// convert it to FLAC, extract its channels and tidy its name, every step
// through the window's own buttons and the real console tools.
#include <QComboBox>
#include <QPushButton>
#include <sys/stat.h>

#include <cstdio>

#include "core/encoding.h"
#include "core/file_ops.h"
#include "support/media_fixtures.h"
#include "window_fixture.h"

namespace lum::testing {
namespace {

// Adds two helpers to the window fixture: one presses a button by its object name, the other reads
// a cell of the first row. Each test then runs its steps in order on one window, so a later step
// works on the files, names and list rows the earlier ones left.
class UserFlow : public WindowTest {
 protected:
  // A fatal assertion returns only from this helper, so after a missing button is reported the
  // calling test carries on. The checks that follow each call rely on the click having finished
  // its work when it returns.
  void click(const char* utf8_name) {
    auto* b = control<QPushButton>(utf8_name);
    ASSERT_NE(b, nullptr) << utf8_name;
    b->click();
  }
  // Reads row 0 alone, which suits a list of one song; the tests with more rows ask the list
  // directly.
  std::string cell(int col) const { return app->list().cell(0, col); }
};

TEST_F(UserFlow, AddDetectConvertExtractAndTidyThroughTheButtons) {
  // The trailing slash matters, because the expected paths are built by plain joining, as in out +
  // "FLAC/".
  const std::string out = tmp.path() + "out/";
  open_window(out);
  // Opening the window wrote small text files under these two names to keep start-up from
  // unpacking the tools. They have to go before the links to working tools are made, and only
  // after the window is open.
  fs::remove_file(home() + "Encoder/eac3to.exe");
  fs::remove_file(home() + "Encoder/Tranzcode.exe");
  ASSERT_TRUE(media::link_tool_stand_ins(home() + "Encoder/")) << "tool stand-ins not built";

  // The path is held in GBK, the encoding the list is compared in, and is turned into UTF-8 only
  // for ffmpeg's argument below.
  const std::string song = tmp.make_folder("music") + "/" + G("03 - 我的 歌.wav");
  // Six channels at 48000 Hz are what detection must later report as "5.1" and "48".
  ASSERT_TRUE(media::run_ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:duration=0.5", "-ac",
                                 "6", "-ar", "48000", "-c:a", "pcm_s16le",
                                 QString::fromStdString(gbk_to_utf8(song))}));
  // Taken before any button is pressed, to compare with the renamed file at the end. Half a second
  // is about 288,000 bytes of samples, far below the 16 MiB limit.
  const auto original = fs::read_file(song, 1 << 24);

  // Answers are queued before the click, since the dialog opens and is answered inside it.
  dialogs.open_answers.push_back({song});
  click("按钮_添加文件");
  ASSERT_EQ(app->list().row_count(), 1);

  click("按钮_音乐检测");
  EXPECT_EQ(cell(kColFormat), "wav");
  EXPECT_EQ(cell(kColChannels), "5.1");
  EXPECT_EQ(cell(kColKhz), "48");
  EXPECT_EQ(cell(kColStatus), G("检测完成！"));

  auto* box = control<QComboBox>("编码_格式");
  box->setCurrentIndex(8);  // FLAC
  // Qt sends activated only when a user picks an entry, not on setCurrentIndex, so the test emits
  // it to make the choice count as the user's.
  emit box->activated(8);
  // Yes answers the question whether to view the result, which is why the output folder must then
  // be the last one the shell opened.
  dialogs.message_answers.push_back(MessageAnswer::Yes);
  click("按钮_转换格式");
  const std::string title = G("03 - 我的 歌");
  EXPECT_GT(fs::size_of(out + "FLAC/" + title + ".flac"), 0);
  EXPECT_EQ(cell(kColStatus), G("转换成功！"));
  EXPECT_EQ(dialogs.messages.back().text, G("转换为flac格式完成,是否立即查看？"));
  EXPECT_EQ(shell->opened.back(), out + "FLAC/");

  click("按钮_提取音轨");
  // Each of the six channels must give its own non-empty file, named after the song with the
  // channel added before the extension.
  for (const char* c : {"L", "R", "SL", "SR", "C", "LFE"})
    EXPECT_GT(fs::size_of(out + G("音轨/") + title + "." + c + ".wav"), 0) << c;
  EXPECT_EQ(shell->opened.back(), out + G("音轨/"));

  dialogs.message_answers.push_back(MessageAnswer::Yes);
  click("按钮_整理名称");
  // The old number and its dash are replaced by the list position: "03 - " becomes "01." for the
  // only row, while the space inside the title stays.
  const std::string tidied = tmp.path() + "music/" + G("01.我的 歌.wav");
  EXPECT_EQ(cell(kColPath), tidied);
  EXPECT_EQ(fs::read_file(tidied, 1 << 24), original) << "the music itself never changes";
  // The old path must be gone, which shows that the file was renamed and not copied.
  EXPECT_FALSE(fs::exists(song));
}

// An album of eight numbered tracks keeps its numbering through adding its
// folder, tidying and converting, whatever order the disk keeps the files in.
TEST_F(UserFlow, ANumberedAlbumKeepsItsOrderInTheListOnDiskAndInTheOutputs) {
  const std::string out = tmp.path() + "out/";
  open_window(out);
  fs::remove_file(home() + "Encoder/eac3to.exe");
  fs::remove_file(home() + "Encoder/Tranzcode.exe");
  ASSERT_TRUE(media::link_tool_stand_ins(home() + "Encoder/")) << "tool stand-ins not built";

  const std::string album = tmp.make_folder("album") + "/";
  // The source tone lies outside the album folder, otherwise adding that folder would list it as a
  // ninth track.
  const std::string tone = tmp.path() + "tone.wav";
  ASSERT_TRUE(media::run_ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:duration=0.2", "-ac",
                                 "2", "-ar", "44100", "-c:a", "pcm_s16le", media::q(tone)}));
  const char* const names[] = {"Alpha", "Bravo", "Charlie", "Delta",
                               "Echo",  "Foxtrot", "Golf", "Hotel"};
  // The first file made is "07 Golf.wav" and the second "04 Delta.wav", so a list that followed
  // the order of creation would fail the checks below.
  for (int i : {6, 3, 1, 4, 0, 7, 2, 5})  // made out of order
    ASSERT_TRUE(fs::copy_file(tone, album + "0" + std::to_string(i + 1) + " " + names[i] + ".wav"));

  dialogs.folder_answers.push_back(album);
  click("按钮_添加目录");
  ASSERT_EQ(app->list().row_count(), 8);
  for (int r = 0; r < 8; ++r) {
    EXPECT_EQ(app->list().cell(r, kColPath),
              album + "0" + std::to_string(r + 1) + " " + names[r] + ".wav");
    // Rows count from 0 but the number column counts from 1, so row 0 shows "1".
    EXPECT_EQ(app->list().cell(r, kColNumber), std::to_string(r + 1));
  }

  dialogs.message_answers.push_back(MessageAnswer::Yes);
  // Tidying comes before converting because the outputs take their names from the renamed files:
  // "01 Alpha.wav" becomes "01.Alpha.wav" and then gives "01.Alpha.flac".
  click("按钮_整理名称");
  auto* box = control<QComboBox>("编码_格式");
  box->setCurrentIndex(8);  // FLAC
  emit box->activated(8);
  click("按钮_转换格式");
  for (int r = 0; r < 8; ++r) {
    const std::string tidied = "0" + std::to_string(r + 1) + "." + names[r];
    EXPECT_EQ(app->list().cell(r, kColPath), album + tidied + ".wav");
    EXPECT_TRUE(fs::is_file(album + tidied + ".wav")) << tidied;
    EXPECT_GT(fs::size_of(out + "FLAC/" + tidied + ".flac"), 0) << tidied;
  }
}

// Names whose bytes are not UTF-8, as unpacking a Chinese archive or copying
// from an old Latin-1 disk leaves them: each is listed, probed, converted,
// split and renamed under its own bytes.
TEST_F(UserFlow, NamesThatAreNotUtf8SurviveEveryStep) {
  const std::string out = tmp.path() + "out/";
  open_window(out);
  fs::remove_file(home() + "Encoder/eac3to.exe");
  fs::remove_file(home() + "Encoder/Tranzcode.exe");
  ASSERT_TRUE(media::link_tool_stand_ins(home() + "Encoder/")) << "tool stand-ins not built";

  // Raw titles on disk, in the order the folder lists them.
  const std::string titles[] = {
      "caf\xE9s",                                // Latin-1
      "\x8F\xB3\x80\xBF\xFE\x9A\xA0\xF9",  // random bytes, none of them text
      "\xC4\xE3\xBA\xC3",                     // GBK 你好
  };
  // Tidying adds the number and makes the first ASCII letter a capital, but byte E9 and the two
  // other titles must pass through unchanged.
  const std::string tidied[] = {"01.Caf\xE9s", std::string("02.") + titles[1],
                                std::string("03.") + titles[2]};
  const std::string music = tmp.make_folder("music") + "/";
  // Two forms of one folder: music is what the program's own functions take, raw_music is the byte
  // string the system calls need.
  const std::string raw_music = gbk_to_utf8(music);
  for (const auto& t : titles) {
    ASSERT_TRUE(media::run_ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:duration=0.3", "-ac",
                                   "2", "-ar", "44100", "-c:a", "pcm_s16le",
                                   media::q(music + "tone.wav")}));
    // ffmpeg's arguments are QStrings, which hold Unicode text and cannot carry such bytes intact,
    // so the file is made under a plain name and renamed by bytes. This also frees tone.wav for
    // the next round.
    ASSERT_EQ(std::rename((raw_music + "tone.wav").c_str(), (raw_music + t + ".wav").c_str()), 0);
  }
  // Asks the system directly with the raw bytes, so a mistake in the program's own path conversion
  // cannot hide here. An empty file counts as missing.
  const auto exists_raw = [](const std::string& raw_path) {
    struct stat st {};
    return ::stat(raw_path.c_str(), &st) == 0 && st.st_size > 0;
  };

  dialogs.folder_answers.push_back(music);
  click("按钮_添加目录");
  ASSERT_EQ(app->list().row_count(), 3);
  for (int r = 0; r < 3; ++r)
    EXPECT_EQ(gbk_to_utf8(app->list().cell(r, kColPath)), raw_music + titles[r] + ".wav") << r;

  click("按钮_音乐检测");
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(app->list().cell(r, kColFormat), "wav") << r;
    EXPECT_EQ(app->list().cell(r, kColChannels), "2.0") << r;
  }

  auto* box = control<QComboBox>("编码_格式");
  box->setCurrentIndex(8);  // FLAC
  emit box->activated(8);
  click("按钮_转换格式");
  // The list's paths and the output folder go through the same conversion; the raw title is then
  // joined on untouched.
  const std::string raw_out = gbk_to_utf8(out);
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(app->list().cell(r, kColStatus), G("转换成功！")) << r;
    EXPECT_TRUE(exists_raw(raw_out + "FLAC/" + titles[r] + ".flac")) << r;
  }

  click("按钮_提取音轨");
  for (int r = 0; r < 3; ++r) {
    EXPECT_TRUE(exists_raw(gbk_to_utf8(out + G("音轨/")) + titles[r] + ".L.wav")) << r;
    EXPECT_EQ(app->list().cell(r, kColStatus), G("提取完成！")) << r;
  }

  dialogs.message_answers.push_back(MessageAnswer::Yes);
  click("按钮_整理名称");
  for (int r = 0; r < 3; ++r) {
    EXPECT_TRUE(exists_raw(raw_music + tidied[r] + ".wav")) << r;
    // The list must hold the new name in a form that converts back to exactly the bytes on disk,
    // or a later step could not find the file.
    EXPECT_EQ(gbk_to_utf8(app->list().cell(r, kColPath)), raw_music + tidied[r] + ".wav") << r;
  }
}

}  // namespace
}  // namespace lum::testing
