// The program's own dialogs as Qt shows them, answered the way a user does.
#include "app/qt_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "core/encoding.h"
#include "core/file_ops.h"
#include "support/temp_folder.h"

namespace lum {
namespace {

// Types `name` into the save dialog's name field once it shows, and presses
// Return there.
std::string save_as_typed(const std::string& folder, const QString& name) {
  QtDialogs dialogs(nullptr);
  QTimer typist;
  QObject::connect(&typist, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return;
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!field) return;
    typist.stop();
    field->setText(name);
    QTest::keyClick(field, Qt::Key_Return);
  });
  typist.start(20);
  return dialogs.save_file(G("输入保存光盘文件名："), G("DVD-Audio") + "|*.wld", folder, "");
}

TEST(QtDialogs, ANameTypedToSaveUnderIsOneNameQuotesAndAll) {
  testing::TempFolder tmp;
  ASSERT_TRUE(fs::make_folder(tmp.path() + "Q"));  // what Qt would read the name as
  struct Case {
    const char* typed;
    std::string path;
  };
  const Case cases[] = {
      {"专辑 \"Q\" 1", tmp.path() + G("专辑 \"Q\" 1")},
      {"\"Live\"", tmp.path() + "\"Live\""},
      {"plain name", tmp.path() + "plain name"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(save_as_typed(tmp.path(), QString::fromUtf8(c.typed)), c.path) << c.typed;
}

}  // namespace
}  // namespace lum
