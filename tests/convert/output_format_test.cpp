/*
 * Checks the format list, the captions and the warnings about missing SurCode encoders, without
 * running a conversion. An index counts from 1 and selects both a caption from the description
 * lines and, for the first three formats, the encoder that has to be installed. When that
 * encoder's path is empty, a message is shown and the help page is opened.
 */
#include "convert/output_format.h"

#include <gtest/gtest.h>

#include "core/encoding.h"
#include "support/recording_shell.h"
#include "support/recording_work_panel.h"
#include "support/scripted_dialogs.h"
#include "support/tool_runner_doubles.h"

namespace lum {
namespace {

using doubles::ScriptRunner;
using testing::RecordingShell;
using testing::RecordingWorkPanel;
using testing::ScriptedDialogs;

struct FormatFixture : ::testing::Test {
  WorkPaths work;
  InstalledApps apps;
  bool command_running = false;
  std::vector<std::string> descriptions;
  MusicList list;
  RecordingWorkPanel panel;
  ScriptedDialogs dialogs;
  RecordingShell shell;
  ScriptRunner runner;
  CommandContext ctx{work, apps, command_running, list, panel, dialogs, shell, runner, "/prog/"};

  FormatFixture() {
    // Eight lines for eleven formats, so indexes 9 to 11 have no line and must give an empty
    // caption.
    for (int i = 1; i <= 8; ++i) descriptions.push_back("line " + std::to_string(i));
    apps.install_help_page = "https://help.example/formats";
    // With every path filled the checks pass, and a test that wants a warning empties the path it
    // needs.
    for (auto& p : apps.paths) p = "/opt/app.exe";
  }
};

TEST_F(FormatFixture, ElevenItemsInOrder) {
  EXPECT_EQ(output_format_items(),
            (std::vector<std::string>{"DTS(CD)", "DTS(DVD)", "MLP(DVD-Audio)", "WAV(CD)",
                                      "WAV(DVD)", "AC3", "APE", "MP3", "FLAC", "M4A(AAC)",
                                      "PCM"}));
}

TEST_F(FormatFixture, DescriptionLineOrEmptyWithoutChecks) {
  for (auto& p : apps.paths) p.clear();  // a check would show up
  struct {
    int index;
    const char* caption;
  } cases[] = {{4, "line 4"}, {5, "line 5"}, {8, "line 8"}, {9, ""}, {10, ""}, {11, ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(output_format_caption(descriptions, c.index), c.caption) << c.index;
    check_chosen_format(ctx, c.index);
  }
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_TRUE(shell.opened.empty());
}

TEST_F(FormatFixture, SurCodeTargetWithEncoderPresentSaysNothing) {
  EXPECT_EQ(output_format_caption(descriptions, 1), "line 1");
  EXPECT_EQ(output_format_caption(descriptions, 3), "line 3");
  for (int index : {1, 2, 3}) check_chosen_format(ctx, index);
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(FormatFixture, MissingSurCodeWarnsAndOpensHelpEachTime) {
  apps.path(AppKind::SurCodeCdProDts).clear();
  check_chosen_format(ctx, 1);
  // The second call shows that the warning is not remembered: two choices of the format give two
  // messages and two opened pages.
  check_chosen_format(ctx, 1);
  ASSERT_EQ(dialogs.messages.size(), 2u);
  for (const auto& m : dialogs.messages) {
    EXPECT_EQ(m.text, G("不能转为dts cd格式，请安装SurCode CD DTS Encoder编码器！"));
    EXPECT_EQ(m.title, "");
    EXPECT_EQ(m.icon, MessageIcon::Exclamation);
    EXPECT_EQ(m.buttons, MessageButtons::Ok);
  }
  EXPECT_EQ(shell.opened, (std::vector<std::string>(2, "https://help.example/formats")));
}

TEST_F(FormatFixture, CheckTextsPerTarget) {
  for (auto& p : apps.paths) p.clear();
  // The result tells a caller whether the encoder is there, and the warning is shown within the
  // call itself. The Flac check below passes with every path empty, because no application belongs
  // to it.
  EXPECT_FALSE(check_encoder_installed(apps, dialogs, shell, conversion_target(TargetId::DtsDvd)));
  EXPECT_FALSE(check_encoder_installed(apps, dialogs, shell, conversion_target(TargetId::Mlp)));
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(dialogs.messages[0].text, G("不能转为dts dvd格式，请安装SurCode DVD DTS Encoder编码器！"));
  EXPECT_EQ(dialogs.messages[1].text, G("不能转为mlp格式，请安装SurCode MLP Encoder编码器！"));
  // Both warnings open the page at once.
  EXPECT_EQ(shell.opened.size(), 2u);
  // Targets made without SurCode need nothing installed.
  EXPECT_TRUE(check_encoder_installed(apps, dialogs, shell, conversion_target(TargetId::Flac)));
  EXPECT_EQ(dialogs.messages.size(), 2u);
}

}  // namespace
}  // namespace lum
