// One session at the window as a user has it: add a 5.1 file, detect it,
// convert it to FLAC, extract its channels and tidy its name, every step
// through the window's own buttons and the real console tools.
#include <QComboBox>
#include <QPushButton>

#include "core/encoding.h"
#include "platform/file_ops.h"
#include "support/media_fixtures.h"
#include "window_fixture.h"

namespace lum::testing {
namespace {

class UserFlow : public WindowTest {
 protected:
  void click(const char* utf8_name) {
    auto* b = control<QPushButton>(utf8_name);
    ASSERT_NE(b, nullptr) << utf8_name;
    b->click();
  }
  std::string cell(int col) const { return window->list().cell(0, col); }
};

TEST_F(UserFlow, AddDetectConvertExtractAndTidyThroughTheButtons) {
  const std::string out = tmp.path() + "out/";
  open_window(out);
  fs::remove_file(home() + "Encoder/eac3to.exe");
  fs::remove_file(home() + "Encoder/Tranzcode.exe");
  ASSERT_TRUE(media::link_tool_stand_ins(home() + "Encoder/")) << "tool stand-ins not built";

  const std::string song = tmp.make_folder("music") + "/" + G("03 - 我的 歌.wav");
  ASSERT_TRUE(media::run_ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:duration=0.5", "-ac",
                                 "6", "-ar", "48000", "-c:a", "pcm_s16le",
                                 QString::fromStdString(gbk_to_utf8(song))}));
  const auto original = fs::read_file(song, 1 << 24);

  dialogs.open_answers.push_back({song});
  click("按钮_添加文件");
  ASSERT_EQ(window->list().row_count(), 1);

  click("按钮_音乐检测");
  EXPECT_EQ(cell(kColFormat), "wav");
  EXPECT_EQ(cell(kColChannels), "5.1");
  EXPECT_EQ(cell(kColKhz), "48");
  EXPECT_EQ(cell(kColStatus), G("检测完成！"));

  auto* box = control<QComboBox>("编码_格式");
  box->setCurrentIndex(8);  // FLAC
  emit box->activated(8);
  dialogs.message_answers.push_back(MessageAnswer::Yes);
  click("按钮_转换格式");
  const std::string title = G("03 - 我的 歌");
  EXPECT_GT(fs::size_of(out + "FLAC/" + title + ".flac"), 0);
  EXPECT_EQ(cell(kColStatus), G("转换成功！"));
  EXPECT_EQ(dialogs.messages.back().text, G("转换为flac格式完成,是否立即查看？"));
  EXPECT_EQ(shell->opened.back(), out + "FLAC/");

  click("按钮_提取音轨");
  for (const char* c : {"L", "R", "SL", "SR", "C", "LFE"})
    EXPECT_GT(fs::size_of(out + G("音轨/") + title + "." + c + ".wav"), 0) << c;
  EXPECT_EQ(shell->opened.back(), out + G("音轨/"));

  dialogs.message_answers.push_back(MessageAnswer::Yes);
  click("按钮_整理名称");
  const std::string tidied = tmp.path() + "music/" + G("01.我的 歌.wav");
  EXPECT_EQ(cell(kColPath), tidied);
  EXPECT_EQ(fs::read_file(tidied, 1 << 24), original) << "the music itself never changes";
  EXPECT_FALSE(fs::exists(song));
}

}  // namespace
}  // namespace lum::testing
