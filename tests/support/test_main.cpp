// Every test program runs inside a Qt application of the level its folder
// may use, so that event pumping and the tool runner behave as in the
// program: the folders below the designer get a QCoreApplication and no
// widget or GUI library at all, so a widget dependency there fails to link.
#include <gtest/gtest.h>

#if LUMAREST_TEST_QT_LEVEL == 2
#include <QApplication>
using TestApplication = QApplication;
#elif LUMAREST_TEST_QT_LEVEL == 1
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char** argv) {
  // Windows and pictures are drawn offscreen unless a test run asks for a
  // real display.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  TestApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
