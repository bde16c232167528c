/*
 * Drives the program's start through the window fixture and checks what it leaves behind: paths,
 * settings, skin files, registry marks, dialog texts and the browser box. Scripted dialogs answer
 * the questions and record which were asked, so answers have to be queued before open_window runs.
 * The skin ends up as the style sheet of the one QApplication that all tests share, so the tests
 * that attach it clear it again at their end.
 */
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

#include "app/global_setup.h"
#include "app/home_browser.h"
#include "app/qt_texts.h"
#include "app/registry_write.h"
#include "app/skin.h"
#include "app/window_fixture.h"
#include "core/encoding.h"
#include "core/file_ops.h"

namespace lum::testing {
namespace {

using Names = std::vector<std::string>;

TEST(FormatDescriptions, EightLinesSplitAtLineBreaks) {
  auto lines = split_format_descriptions(format_description_text());
  // Stops here on a wrong count, because the lines below index up to 7.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], G("WAV格式：制作DTS-CD光碟专用的DTSWAV格式，需安装SurCode CD DTS Encoder编码器！"));
  EXPECT_EQ(lines[3], G("WAV格式：制作CD音乐光碟用的立体声WAV格式，不支持环绕(多声道自动转为立体声）！"));
  EXPECT_EQ(lines[7], G("MP3格式：不支持环绕(多声道自动转为立体声），默认采样率设置为320k。"));
}

class Startup : public WindowTest {};

TEST_F(Startup, CreationStepsSetTheApplicationUpAndAttachTheSkin) {
  // The typed folder has no slash at its end; the output root checked below has gained one.
  dialogs.folder_answers.push_back(tmp.path() + "chosen");
  open_window();  // no settings file: the first start asks

  EXPECT_EQ(app->paths().drive_root, home());
  EXPECT_EQ(app->format_descriptions(), split_format_descriptions(format_description_text()));
  EXPECT_EQ(app->apps().install_help_page, "https://www.lumarest.cn/help/formats");
  EXPECT_EQ(app->paths().output_root, tmp.path() + "chosen/");
  // The exact list shows that a message came first, then one folder question, and nothing more.
  EXPECT_EQ(dialogs.calls, (Names{"message", "folder"}));

  auto sheet = fs::read_file(skin_folder() + "skin.she", 1 << 20);
  ASSERT_TRUE(sheet.has_value());
  // Built from pointer and size, so a zero byte in the sheet would not cut the comparison short.
  EXPECT_EQ(*sheet, std::string(skin_sheet_bytes().constData(), skin_sheet_bytes().size()));
  EXPECT_FALSE(sheet->empty());
  EXPECT_EQ(qApp->styleSheet().toUtf8().toStdString(), *sheet);
  qApp->setStyleSheet({});
}

TEST_F(Startup, ApplicationsAreFoundBeforeTheToolsAreProvisioned) {
  // The program has to be on disk before the window opens, since the search runs during the start.
  const std::string surcode =
      tmp.write("opt/Minnetonka Audio Software/SurCode MLP/surcodemlp.exe", "program");
  open_window(tmp.path() + "out/");

  EXPECT_EQ(app->apps().path(AppKind::SurCodeMlp), surcode);
  // Each step marks what it handles; the order of the marks is the order of
  // the steps. The program here is not named ".exe", so it gets no mark.
  const std::string tools = home() + "Encoder/";
  EXPECT_EQ(app->platform().registry().value_names(
                RegistryRoot::CurrentUser, app->platform().registry_view(), kCompatLayersKey),
            (Names{surcode, tools + "eac3to.exe", tools + "lame.exe", tools + "mac.exe",
                   tools + "Tranzcode.exe", tools + "neroAacEnc.exe"}));
  qApp->setStyleSheet({});
}

TEST_F(Startup, ASecondStartAsksNothingAndRewritesTheSameFiles) {
  dialogs.folder_answers.push_back(tmp.path() + "chosen");
  open_window();
  const std::string settings = *fs::read_file(program_folder() + kSettingsFileName, 4096);
  // The window was built on the application, so it goes before the application is replaced below.
  window.reset();

  ScriptedDialogs second;
  app = std::make_unique<Application>(paths());
  window = std::make_unique<MainWindow>(*app);
  // Set before prepare_main_window, which asks its questions through these dialogs. No answers are
  // queued here; an empty call list proves that nothing was asked.
  window->set_dialogs(&second);
  prepare_main_window(*window, skin_folder());
  EXPECT_TRUE(second.calls.empty());
  EXPECT_EQ(app->paths().output_root, tmp.path() + "chosen/");
  // Byte for byte the file of the first start, so saving again neither adds to it nor changes it.
  EXPECT_EQ(*fs::read_file(program_folder() + kSettingsFileName, 4096), settings);
  qApp->setStyleSheet({});
}

TEST_F(Startup, ADamagedSettingsFileOnlyMakesTheProgramAskAgain) {
  tmp.make_folder("prog");
  // The length 17 covers eight raw bytes, the eight characters of " garbage" and the closing zero.
  tmp.write("prog/peizhi.ini", std::string("\x0D\x0F\x3E\x03\xFF\xFF\xFF\xFF garbage", 17));
  dialogs.folder_answers.push_back(tmp.path() + "again");
  open_window();
  EXPECT_EQ(app->paths().output_root, tmp.path() + "again/");
  qApp->setStyleSheet({});
}

TEST(Skin, LibraryIsWrittenAsCarriedAndOnlyTheEmptyPasswordAttaches) {
  TempFolder tmp;
  write_skin_library(tmp.path());
  write_skin_library(tmp.path());  // a second start overwrites it alike
  EXPECT_EQ(fs::read_file(tmp.path() + "Skin.dll", 1 << 20).value_or(""),
            std::string(skin_library_bytes().constData(), skin_library_bytes().size()));
  write_skin_sheet(tmp.path());
  EXPECT_FALSE(SkinH_AttachEx(tmp.path() + "skin.she", "secret"));
  EXPECT_FALSE(SkinH_AttachEx(tmp.path() + "missing.she", ""));
  // The same sheet attaches with the empty password, so the first refusal came from the password
  // and not from the file.
  EXPECT_TRUE(SkinH_AttachEx(tmp.path() + "skin.she", ""));
  qApp->setStyleSheet({});
}

TEST(QtTexts, DialogsSpeakChineseLikeTheRestOfTheProgram) {
  // Comes before the box and the file dialog are made, so that their captions are looked up
  // through it.
  QTranslator* translator = use_chinese_qt_texts(*qApp);
  ASSERT_NE(translator, nullptr) << "Qt's translations (qt6-translations-l10n) are missing";
  QMessageBox box;
  box.setStandardButtons(QMessageBox::Ok | QMessageBox::Yes | QMessageBox::No);
  const std::pair<QMessageBox::StandardButton, const char*> buttons[] = {
      {QMessageBox::Ok, "确定"}, {QMessageBox::Yes, "是"}, {QMessageBox::No, "否"}};
  // Chinese captions carry their shortcut letter after the word: "否(&N)".
  for (auto [button, text] : buttons)
    EXPECT_TRUE(box.button(button)->text().startsWith(QString::fromUtf8(text)))
        << box.button(button)->text().toStdString();
  QFileDialog dialog;
  EXPECT_EQ(dialog.labelText(QFileDialog::Reject), QString::fromUtf8("取消"));
  // Taken off the shared application before it is deleted, so that later tests get Qt's own
  // captions again.
  qApp->removeTranslator(translator);
  delete translator;
}

TEST_F(Startup, BrowserBoxReloadsOnTheFirstActivationOnly) {
  open_window(tmp.path() + "out/");
  // Loads made while the window was being opened are taken as the base, so only activations are
  // counted from here.
  const int loads = window->browser().loads();
  window->show();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  EXPECT_EQ(window->browser().loads(), loads + 1);

  // A second window takes the activation away, which makes the return to the main window a true
  // second activation.
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  EXPECT_EQ(window->browser().loads(), loads + 1);
  EXPECT_FALSE(window->browser().toPlainText().isEmpty());
  qApp->setStyleSheet({});
}

TEST_F(Startup, BrowserLinksOpenInTheSystemBrowser) {
  open_window(tmp.path() + "out/");
  // Emits the signal that a click on a link would send, so no link has to be found on the page.
  emit window->browser().anchorClicked(QUrl("https://www.lumarest.cn/forum"));
  EXPECT_EQ(shell->opened, (Names{"https://www.lumarest.cn/forum"}));
  qApp->setStyleSheet({});
}

}  // namespace
}  // namespace lum::testing
