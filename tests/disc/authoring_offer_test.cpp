/*
 * Checks the offer made when the program that opens a finished disc project is not installed. An
 * offer returns false after asking, whatever the answer, and true without asking once the
 * program's path is set.
 */
#include "disc/authoring_offer.h"

#include <gtest/gtest.h>

#include "core/encoding.h"
#include "support/recording_shell.h"
#include "support/scripted_dialogs.h"

namespace lum {
namespace {

using testing::RecordingShell;
using testing::ScriptedDialogs;

TEST(AuthoringOffer, AMissingProgramIsOfferedAndYesOpensTheHelpPage) {
  InstalledApps apps;
  apps.install_help_page = "https://help.example/formats";
  ScriptedDialogs dialogs;
  RecordingShell shell;
  // Taken in call order: Yes goes to the DiscWelder question and No to the DVD-lab one.
  dialogs.message_answers = {MessageAnswer::Yes, MessageAnswer::No};
  EXPECT_FALSE(offer_authoring_program(apps, dialogs, shell, authoring_program(ProjectFamily::DiscWelder)));
  EXPECT_FALSE(offer_authoring_program(apps, dialogs, shell, authoring_program(ProjectFamily::DvdLab)));
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(dialogs.messages[0].text,
            G("没安装DiscWelderCHROME，制作后的DVD-Audio音乐光碟需要其打开，是否立即安装？"));
  EXPECT_EQ(dialogs.messages[1].text, G("没安装DVD-lab PRO，制作后的音乐光碟需要其打开，是否立即安装？"));
  for (const auto& m : dialogs.messages) {
    EXPECT_EQ(m.icon, MessageIcon::Question);
    EXPECT_EQ(m.buttons, MessageButtons::YesNo);
    EXPECT_EQ(m.title, "");
  }
  // Only the Yes opens the page.
  EXPECT_EQ(shell.opened, (std::vector<std::string>{"https://help.example/formats"}));

  // With a path set the same offer succeeds silently, so the message count stays at 2.
  apps.path(AppKind::DvdLabPro) = "/opt/DVDlabPRO.exe";
  EXPECT_TRUE(offer_authoring_program(apps, dialogs, shell, authoring_program(ProjectFamily::DvdLab)));
  EXPECT_EQ(dialogs.messages.size(), 2u);
}

}  // namespace
}  // namespace lum
