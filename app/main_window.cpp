/*
 * Builds the main window's controls, connects them to the window's slots and places them by hand
 * at each change of size. The constructor's order matters: sibling widgets made later lie over
 * earlier ones, which puts the introduction on top of the list. apply_layout then sets the final
 * places but takes several sizes from the geometry given while building. The selected row is
 * passed to the application's list as its current row, and context() gives a command the window's
 * work panel and dialogs.
 */
#include "app/main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>

#include "app/app_info.h"
#include "app/global_setup.h"
#include "app/home_browser.h"
#include "app/music_list_view.h"
#include "app/music_table_model.h"
#include "app/qt_dialogs.h"
#include "app/work_panel.h"
#include "convert/output_format.h"
#include "core/encoding.h"

namespace lum {

namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

const char* const kIntroText =
    "拖入或添加各种音乐文件后即可：\r\n"
    "1、一键转为DTS、MLP、AC3、WAV、MP3、APE、FLAC、PCM等音频格式；\r\n"
    "2、一键制作DTS-Audio-DVD、DVD-Audio、Audio-DVD等音乐光碟；\r\n"
    "3、一键整理曲目名称、检测音乐信息、制作曲目图片、提取音轨数据等；";

constexpr int kStatusBarHeight = 22;

// Layout results are stored truncated toward zero.
int whole(double v) { return static_cast<int>(v); }

}  // namespace

MainWindow::MainWindow(Application& app, QWidget* parent) : QWidget(parent), app_(app) {
  setObjectName(u("主窗口"));
  setWindowTitle(QString("%1 %2").arg(app_info::kProductName, app_info::kVersion));
  qt_dialogs_ = std::make_unique<QtDialogs>(this);

  build_toolbar();

  browser_ = new HomeBrowser(this);
  // Of these numbers the height, 90, is the one that lasts: apply_layout reads it back and
  // replaces the rest.
  browser_->setGeometry(1, 58, 408, 90);
  connect(browser_, &HomeBrowser::link_opened, this,
          [this](const QString& address) { app_.platform().shell().open(from_qstring(address)); });
  toolbar_->raise();  // the browser box starts under the toolbar's lower edge

  list_view_ = new MusicListView(this);
  model_ = new MusicTableModel(app_.list(), list_view_);
  list_view_->setModel(model_);
  for (int c = 0; c < kMusicColumnCount; ++c)
    list_view_->setColumnWidth(c, MusicTableModel::kColumnWidths[c]);
  list_view_->setGeometry(0, 149, 912, 240);
  // setModel gives the view a new selection model, so this connection has to come after it. With
  // several rows selected, the first one reported becomes the current row; with none, it is -1.
  connect(list_view_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    auto rows = list_view_->selectionModel()->selectedRows();
    app_.list().set_current_row(rows.isEmpty() ? -1 : rows.front().row());
  });
  // A reset drops the view's selection; the list follows it.
  connect(model_, &QAbstractItemModel::modelReset, this,
          [this] { app_.list().set_current_row(-1); });
  connect(list_view_, &MusicListView::double_clicked, this, &MainWindow::play_current);
  connect(list_view_, &MusicListView::files_dropped, this, &MainWindow::files_dropped);
  connect(list_view_, &MusicListView::remove_requested, this, &MainWindow::remove_rows);
  connect(list_view_, &MusicListView::move_requested, this, &MainWindow::move_row);

  intro_ = new QLabel(this);
  intro_->setObjectName(u("说明标签"));
  intro_->setText(u(kIntroText).replace("\r\n", "\n"));
  // The label lies over the list, so clicks have to pass through it to the rows below.
  intro_->setAttribute(Qt::WA_TransparentForMouseEvents);
  intro_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  intro_->setWordWrap(true);
  QFont intro_font = intro_->font();
  intro_font.setPixelSize(16);
  intro_->setFont(intro_font);
  intro_->setGeometry(8, 240, 896, 160);

  work_panel_ = new WorkPanel(this);
  work_panel_->setGeometry(8, 288, 680, 52);
  work_panel_->cover(list_view_);
  app_.set_work_panel(*work_panel_);

  build_settings_box();
  build_command_buttons();

  status_bar_ = new QStatusBar(this);
  status_bar_->setObjectName(u("状态条"));
  status_bar_->setSizeGripEnabled(true);
  status_bar_->setFixedHeight(kStatusBarHeight);

  // Small enough for a small screen, large enough that the two 910-pixel boxes
  // and a few rows of the list still fit: every control stays reachable.
  setMinimumSize(920, 420);
  // A hidden window gets its resize event no sooner than when it is shown, so the layout is also
  // done here directly. It uses nearly every control, so it must stay after all of them are built.
  resize(940, 630);
  apply_layout();
}

// Defined here because the header only forward-declares QtDialogs, and the unique_ptr needs the
// complete type to delete it.
MainWindow::~MainWindow() = default;

void MainWindow::build_settings_box() {
  settings_box_ = new QGroupBox(u("转换设置："), this);
  settings_box_->setObjectName(u("设置框"));
  settings_box_->setGeometry(5, 416, 910, 60);

  auto* output_label = new QLabel(u("输出格式"), settings_box_);
  output_label->setObjectName(u("标签1"));
  output_label->setGeometry(8, 23, 51, 24);

  format_box_ = new QComboBox(settings_box_);
  format_box_->setObjectName(u("编码_格式"));
  format_box_->setGeometry(67, 26, 120, 20);
  // The conversion targets' table names the items (ASCII texts).
  for (const std::string& item : output_format_items()) format_box_->addItem(u(item.c_str()));
  // activated reports choices made by the user, not changes made by code.
  connect(format_box_, &QComboBox::activated, this, &MainWindow::format_chosen);

  replace_box_ = new QCheckBox(u("替换已有文件"), settings_box_);
  replace_box_->setObjectName(u("编码_替换原文件"));
  replace_box_->setGeometry(197, 26, 96, 20);

  format_text_ = new QLabel(settings_box_);
  format_text_->setObjectName(u("标签3"));
  format_text_->setGeometry(301, 21, 599, 30);
  // The box starts on its first item without a signal, so the first description is set by hand.
  format_text_->setText(
      to_qstring(split_format_descriptions(format_description_text()).front()));
}

// Needs command_box_ to exist, since the box becomes the button's parent and owner. Buttons are 70
// wide and the callers step x by 80, which leaves gaps of 10; the last one, at 820, ends at 890
// inside the 910 box.
QPushButton* MainWindow::command_button(const char* name, const char* caption, int x) {
  auto* b = new QPushButton(u(caption), command_box_);
  b->setObjectName(u(name));
  b->setGeometry(x, 8, 70, 30);
  return b;
}

void MainWindow::build_command_buttons() {
  command_box_ = new QFrame(this);
  command_box_->setObjectName(u("操作框"));
  command_box_->setFrameShape(QFrame::StyledPanel);
  command_box_->setGeometry(3, 525, 910, 46);
  connect(command_button("按钮_添加文件", "添加文件", 20), &QPushButton::clicked, this,
          &MainWindow::add_files);
  connect(command_button("按钮_添加目录", "添加目录", 100), &QPushButton::clicked, this,
          &MainWindow::add_folder);
  connect(command_button("按钮_全选", "全选", 180), &QPushButton::clicked, this,
          &MainWindow::check_all);
  connect(command_button("按钮_反选", "反选", 260), &QPushButton::clicked, this,
          &MainWindow::invert_checks);
  connect(command_button("按钮_清空", "清空", 340), &QPushButton::clicked, this,
          &MainWindow::clear_list);
  connect(command_button("按钮_暂停转换", "停止", 420), &QPushButton::clicked, this,
          &MainWindow::stop);
  connect(command_button("按钮_整理名称", "整理名称", 500), &QPushButton::clicked, this,
          &MainWindow::tidy_names);
  connect(command_button("按钮_音乐检测", "音乐检测", 580), &QPushButton::clicked, this,
          &MainWindow::detect);
  connect(command_button("按钮_提取音轨", "提取音轨", 660), &QPushButton::clicked, this,
          &MainWindow::extract);
  connect(command_button("按钮_转换格式", "转换格式", 740), &QPushButton::clicked, this,
          &MainWindow::convert);
  connect(command_button("按钮_制作光盘", "制作光盘", 820), &QPushButton::clicked, this,
          &MainWindow::make_disc);
}

// Works inward from both edges: status bar, command box and settings box from the bottom, browser
// from the toolbar down, and the list takes what is left. Each step reads the place of an earlier
// one, so the order must stay.
void MainWindow::apply_layout() {
  const double w = width();
  status_bar_->setGeometry(0, height() - kStatusBarHeight, width(), kStatusBarHeight);

  // In a window of 940 by 630 the status bar is at y 608, so this box goes to x 15, y 557 (608 -
  // 46 - 5), and the settings box to y 492 (557 - 60 - 5).
  command_box_->move(whole((w - command_box_->width()) / 2.0),
                     whole(double(status_bar_->y()) - command_box_->height() - 5));
  settings_box_->move(whole((w - settings_box_->width()) / 2.0),
                      whole(double(command_box_->y()) - settings_box_->height() - 5));
  browser_->setGeometry(1, toolbar_->height(), std::max(0, whole(w - 2)), browser_->height());

  const int list_top = browser_->y() + browser_->height();
  // The clamps keep a very small window from giving a negative size.
  list_view_->setGeometry(5, list_top, std::max(0, whole(w - 10)),
                          std::max(0, whole(double(settings_box_->y()) - list_top - 5)));

  // Centred on the list's height: a list at y 148, 339 high, with a panel 52 high gives 148 +
  // 169.5 - 26 = 291.5, stored as 291.
  work_panel_->setGeometry(
      list_view_->x(),
      whole(list_view_->y() + list_view_->height() / 2.0 - work_panel_->height() / 2.0),
      list_view_->width(), work_panel_->height());
  work_panel_->lay_out();

  intro_->setGeometry(list_view_->x() + 20, list_view_->y() + 30,
                      std::max(0, list_view_->width() - 40),
                      std::max(0, list_view_->height() - 60));
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Without a window manager nothing holds the window to its minimum size:
  // grow back to it rather than leave controls out of reach.
  apply_layout();
  // expandedTo takes the larger value on each axis, so 900 by 700 becomes 920 by 700. The resize
  // event that follows passes this test, which ends the recursion.
  if (width() < minimumWidth() || height() < minimumHeight())
    resize(size().expandedTo(minimumSize()));
}

void MainWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // ActivationChange comes both when the window gains and when it loses activation. The flag
  // limits the reload to the first gain.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && !activated_once_) {
    activated_once_ = true;
    browser_->reload();
  }
}

// The override is a bare pointer the window never deletes, so whoever sets it must keep it alive
// until it is set back to null.
IDialogs& MainWindow::dialogs() {
  return dialogs_override_ ? *dialogs_override_ : static_cast<IDialogs&>(*qt_dialogs_);
}

CommandContext MainWindow::context() {
  return app_.context(*work_panel_, dialogs());
}

bool MainWindow::intro_visible() const { return !intro_->isHidden(); }

void MainWindow::hide_intro() { intro_->hide(); }

void MainWindow::fit_path_column() { list_view_->fit_path_column(); }

void MainWindow::set_busy_cursor(bool busy) {
  // Qt keeps override cursors on a stack, so two pushes would need two restores. Skipping repeated
  // calls keeps them paired: true, true, false brings the normal cursor back.
  if (busy == busy_cursor_) return;
  busy_cursor_ = busy;
  if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
  else QApplication::restoreOverrideCursor();
}

// Waiting events run in the middle of a command, so slots such as stop can be entered before this
// returns.
void MainWindow::process_events() { QCoreApplication::processEvents(); }

}  // namespace lum
