// The main window's toolbar: eleven buttons with our own pictures.
#include <QAction>
#include <QEvent>
#include <QToolBar>
#include <QToolButton>

#include "app/app_info.h"
#include "app/main_window.h"
#include "app/toolbar_icons.h"

namespace lum {

namespace {

// Buttons without a tooltip of their own: Qt would show the caption.
class NoToolTip : public QObject {
 public:
  using QObject::QObject;
  // Swallows the tooltip event alone; other events go on to the button.
  bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::ToolTip; }
};

}  // namespace

void MainWindow::build_toolbar() {
  toolbar_ = new QToolBar(this);
  toolbar_->setObjectName(QString::fromUtf8("工具条"));
  // The height set here decides where the browser box begins, because apply_layout reads it and
  // does not place the toolbar itself.
  toolbar_->setGeometry(8, 8, 720, 58);
  toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  toolbar_->setIconSize(QSize(28, 28));
  toolbar_->setMovable(false);
  toolbar_->setFloatable(false);

  struct Button {
    const char* caption;
    const char* tooltip;  // null: none
    ToolbarPicture picture;
    // Null for the buttons that open a page or close the window; the loop below tells those apart
    // by their place.
    void (MainWindow::*action)();
  };
  // The four page buttons must stay at places 6 to 9, and the loop's count of 11 must follow the
  // number of rows.
  const Button buttons[] = {
      {"  整理名称 ", "整理曲目名称", ToolbarPicture::Tidy, &MainWindow::tidy_names},
      {"转换格式", "转换音乐格式", ToolbarPicture::Convert, &MainWindow::convert},
      {"制作光盘", "一键制作音乐光盘", ToolbarPicture::Disc, &MainWindow::make_disc},
      {"音乐检测", "检测音乐文件信息数据", ToolbarPicture::Detect, &MainWindow::detect},
      {"提取音轨", "提取音乐文件音轨数据", ToolbarPicture::Extract, &MainWindow::extract},
      {"系统设置", nullptr, ToolbarPicture::Settings, &MainWindow::choose_output_folder},
      {"光盘下载", "下载音乐光盘", ToolbarPicture::Download, nullptr},
      {"软件升级", nullptr, ToolbarPicture::Upgrade, nullptr},
      {"软件帮助", "软件帮助", ToolbarPicture::Help, nullptr},
      {"官方网站", "访问Lumarest网站", ToolbarPicture::Website, nullptr},
      {"退出软件", "退出软件", ToolbarPicture::Exit, nullptr},
  };
  // In the order of buttons 6 to 9: button 8, the help button, takes pages[2].
  const char* const pages[] = {app_info::kHomePage, app_info::kUpgradePage,
                               app_info::kHelpForumPage, app_info::kHomePage};
  // One filter serves all buttons without a tooltip; the toolbar owns it.
  auto* no_tooltip = new NoToolTip(toolbar_);
  for (int i = 0; i < 11; ++i) {
    const Button& b = buttons[i];
    QAction* action = toolbar_->addAction(toolbar_icon(b.picture), QString::fromUtf8(b.caption));
    action->setToolTip(b.tooltip ? QString::fromUtf8(b.tooltip) : QString());
    // A button with no action and a place outside 6 to 9, here the last one, closes the window, so
    // it goes through closeEvent and its question while a command runs. The page pointer is copied
    // into the lambda because the pages array ends with this function.
    if (b.action) connect(action, &QAction::triggered, this, b.action);
    else if (i >= 6 && i <= 9)
      connect(action, &QAction::triggered, this, [this, page = pages[i - 6]] { open_page(page); });
    else
      connect(action, &QAction::triggered, this, &QWidget::close);
    // Tooltip events go to the button widget, not to the action, so the filter is put on the
    // widget that addAction has just made.
    if (!b.tooltip) toolbar_->widgetForAction(action)->installEventFilter(no_tooltip);
  }
}

void MainWindow::open_page(const char* address) { app_.platform().shell().open(address); }

}  // namespace lum
