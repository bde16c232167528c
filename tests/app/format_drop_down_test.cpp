// Choosing a format from the drop-down the way a user does — open the pop-up,
// click an item — with the window's real message boxes, which the test
// answers as they appear. A box that returns without ever being shown is not
// seen here, so a later box going missing shows up.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/encoding.h"
#include "musiclist/music_commands.h"
#include "window_fixture.h"

namespace lum::testing {
namespace {

class FormatDropDown : public WindowTest {
 protected:
  std::vector<std::string> seen;  // the texts of the boxes shown, in order
  QString caption_under_box;      // 标签3 when the first box appeared
  QTimer answerer;

  void SetUp() override {
    open_window(tmp.path() + "out/");
    window->set_dialogs(nullptr);  // the window's own message boxes
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QObject::connect(&answerer, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      if (seen.empty()) caption_under_box = control<QLabel>("标签3")->text();
      seen.push_back(from_qstring(box->text()));
      box->done(QMessageBox::No);
    });
    answerer.start(10);
  }

  void choose_from_drop_down(int item) {
    auto* box = control<QComboBox>("编码_格式");
    QTest::mouseClick(box, Qt::LeftButton);
    QAbstractItemView* list = box->view();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }));
    // The pop-up takes no click that comes as quickly as a double click would.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    const QRect at = list->visualRect(list->model()->index(item, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at.center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->isVisible(); }));
    ASSERT_EQ(box->currentIndex(), item);
  }
  void wait_for_boxes(size_t count) {
    // Callers check what arrived; the wait only gives it time to.
    (void)QTest::qWaitFor([&] { return seen.size() >= count; }, 3000);
    QTest::qWait(100);  // and no more than that
  }
};

TEST_F(FormatDropDown, AWarnedChoiceLeavesTheNextRunsBoxesWorking) {
  const std::string warning = G("不能转为dts cd格式，请安装SurCode CD DTS Encoder编码器！");
  choose_from_drop_down(0);  // DTS(CD), with no SurCode installed
  wait_for_boxes(1);
  ASSERT_EQ(seen, (std::vector<std::string>{warning}));
  // The choice's own caption is there before its warning.
  EXPECT_EQ(caption_under_box,
            QString::fromUtf8("WAV格式：制作DTS-CD光碟专用的DTSWAV格式，需安装SurCode CD DTS "
                              "Encoder编码器！"));

  add_music_files(app->list(), window->list_view_port(), {tmp.write("a.wav", "not music")});
  seen.clear();
  control<QPushButton>("按钮_转换格式")->click();
  wait_for_boxes(2);
  EXPECT_EQ(seen, (std::vector<std::string>{warning, G("转换为wav格式完成,是否立即查看？")}));
  EXPECT_EQ(app->list().cell(0, kColStatus), G("转换失败！"));
}

}  // namespace
}  // namespace lum::testing
