#pragma once
// The main window: toolbar, browser box, music list, conversion settings,
// command buttons, progress panel and status bar, laid out by hand as the
// program always has been, over the application it is handed. Commands run
// through CommandContext; this class only builds the controls, lays them out
// and connects them.
#include <QWidget>
#include <memory>

#include "app/application.h"
#include "musiclist/command_context.h"
#include "musiclist/list_view.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QStatusBar;
class QToolBar;

namespace lum {

class HomeBrowser;
class MusicListView;
class MusicTableModel;
class QtDialogs;
class WorkPanel;

class MainWindow : public QWidget, private IMusicListView {
  Q_OBJECT
 public:
  explicit MainWindow(Application& app, QWidget* parent = nullptr);
  ~MainWindow() override;

  Application& app() { return app_; }
  IDialogs& dialogs();
  // Tests hand in scripted dialogs; null brings the window's own back.
  void set_dialogs(IDialogs* dialogs) { dialogs_override_ = dialogs; }
  WorkPanel& work_panel() { return *work_panel_; }
  IMusicListView& list_view_port() { return *this; }
  MusicListView& list_view() { return *list_view_; }
  HomeBrowser& browser() { return *browser_; }
  QToolBar& toolbar() { return *toolbar_; }
  // What the commands work with; made fresh for each command.
  CommandContext context();

  // Places every control for the current client size.
  void apply_layout();

  // Ends the program as its quit button does, without asking: a running
  // command is stopped (its tools ended, its unfinished files removed) and
  // open dialogs are closed first. For the signals that ask a program to end.
  void quit_without_asking();

 public slots:
  void add_files();
  void add_folder();
  void check_all();
  void invert_checks();
  void clear_list();
  void stop();
  void tidy_names();
  void detect();
  void extract();
  void convert();
  void make_disc();
  void format_chosen(int position);
  void choose_output_folder();
  void play_current();
  void files_dropped(const std::vector<std::string>& paths);
  void remove_rows(const std::vector<int>& rows);
  void move_row(int from, int to);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  // Quitting while a command runs stops the command first (asked once).
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // IMusicListView
  bool intro_visible() const override;
  void hide_intro() override;
  void fit_path_column() override;
  void set_busy_cursor(bool busy) override;
  void process_events() override;

  void build_toolbar();
  void build_settings_box();
  void build_command_buttons();
  QPushButton* command_button(const char* name, const char* caption, int x);
  void open_page(const char* address);
  // False, with a word in the status bar, while a command works on the rows.
  bool list_editable();
  // Stops the running command and closes the window once it has ended.
  void begin_quit();
  // After each long command: a quit asked for meanwhile takes effect now.
  void command_ended();

  Application& app_;
  std::unique_ptr<QtDialogs> qt_dialogs_;
  IDialogs* dialogs_override_ = nullptr;
  bool busy_cursor_ = false;
  bool quitting_ = false;  // closes as soon as the running command has ended
  bool activated_once_ = false;

  QToolBar* toolbar_ = nullptr;
  HomeBrowser* browser_ = nullptr;
  MusicListView* list_view_ = nullptr;
  MusicTableModel* model_ = nullptr;
  QLabel* intro_ = nullptr;
  WorkPanel* work_panel_ = nullptr;
  QGroupBox* settings_box_ = nullptr;
  QComboBox* format_box_ = nullptr;
  QCheckBox* replace_box_ = nullptr;
  QLabel* format_text_ = nullptr;
  QFrame* command_box_ = nullptr;
  QStatusBar* status_bar_ = nullptr;
};

}  // namespace lum
