// What the main window's buttons do. The commands themselves live in
// musiclist/, probe/ and convert/; these slots hand them the window's context.
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>

#include "app/disc_window.h"
#include "app/disc_window_adapter.h"
#include "app/main_window.h"
#include "app/music_list_view.h"
#include "app/music_table_model.h"
#include "app/qt_dialogs.h"
#include "app/work_panel.h"
#include "convert/convert_music.h"
#include "convert/extract_tracks.h"
#include "convert/output_format.h"
#include "convert/surcode_encoding.h"
#include "convert/tidy_track_names.h"
#include "core/encoding.h"
#include "core/paths.h"
#include "musiclist/empty_list.h"
#include "musiclist/music_commands.h"
#include "probe/detect_music.h"

namespace lum {

// A running command walks the rows by their places: a row added, removed or
// moved under it would get another row's results. Such edits wait.
bool MainWindow::list_editable() {
  if (!app_.command_running()) return true;
  status_bar_->showMessage(QString::fromUtf8("正在处理列表中的曲目，完成或停止后才能增删、移动曲目。"),
                           5000);
  return false;
}

void MainWindow::add_files() {
  if (!list_editable()) return;
  add_files_command(app_.list(), *this, dialogs(), app_.paths().drive_root);
}

void MainWindow::add_folder() {
  if (!list_editable()) return;
  add_folder_command(app_.list(), *this, dialogs());
}

void MainWindow::check_all() { list_selection_command(app_.list(), SelectionMode::CheckAll); }

void MainWindow::invert_checks() { list_selection_command(app_.list(), SelectionMode::Invert); }

void MainWindow::clear_list() {
  if (!list_editable()) return;
  list_selection_command(app_.list(), SelectionMode::Clear);
}

void MainWindow::files_dropped(const std::vector<std::string>& paths) {
  if (!list_editable()) return;
  drop_command(app_.list(), *this, paths);
}

void MainWindow::remove_rows(const std::vector<int>& rows) {
  if (!list_editable()) return;
  app_.list().remove_rows(rows);
}

void MainWindow::move_row(int from, int to) {
  if (!list_editable()) return;
  app_.list().move_row(from, to);
  // The moved row stays the selected one, so it can be moved on.
  const QModelIndex at = model_->index(to, 0);
  list_view_->setCurrentIndex(at);
  list_view_->selectionModel()->select(at,
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void MainWindow::play_current() { play_current_row(app_.list(), app_.platform().shell()); }

// The running tool ends at once; the command sees the stop after it and
// before its next row.
void MainWindow::stop() {
  app_.platform().runner().request_stop();
}

void MainWindow::choose_output_folder() {
  app_.choose_output_folder(dialogs());
}

void MainWindow::tidy_names() {
  CommandContext ctx = context();
  tidy_track_names(ctx);
  command_ended();
}

void MainWindow::detect() {
  CommandContext ctx = context();
  detect_music(ctx);
  command_ended();
}

void MainWindow::extract() {
  CommandContext ctx = context();
  extract_tracks(ctx);
  command_ended();
}

void MainWindow::convert() {
  CommandContext ctx = context();
  convert_music(
      ctx, format_box_->currentIndex() + 1, [this] { return replace_box_->isChecked(); },
      app_.surcode());
  command_ended();
}

void MainWindow::format_chosen(int position) {
  format_text_->setText(
      to_qstring(output_format_caption(app_.format_descriptions(), position + 1)));
  // The encoder warning waits until the drop-down's pop-up has closed and the
  // choice has settled: a box raised while the pop-up closes leaves every
  // later message box returning at once, unseen.
  QTimer::singleShot(0, this, [this, position] {
    CommandContext ctx = context();
    check_chosen_format(ctx, position + 1);
  });
}

void MainWindow::make_disc() {
  if (!list_has_music_or_say_so(app_.list(), dialogs())) return;
  // Every row, checked or not.
  std::vector<std::string> tracks;
  for (int r = 0; r < app_.list().row_count(); ++r) tracks.push_back(app_.list().cell(r, kColPath));
  DiscWindow disc_window(context(), std::move(tracks), app_.designer_memory(), this);
  disc_window.set_make_disc([this](DiscWindow& w) {
    make_disc_from_window(w, [this, &w](IDiscWindow& view) {
      app_.make_disc(w.context(), view, w.track_paths(), w.templates());
    });
  });
  disc_window.exec();
  command_ended();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (!app_.command_running()) {
    event->accept();
    return;
  }
  event->ignore();
  if (quitting_) return;
  if (dialogs().message(G("正在处理列表中的曲目。退出将停止当前的工作，未完成的文件不会保留。\r\n\r\n确定要退出吗？"),
                        G("提示"), MessageIcon::Question, MessageButtons::YesNo) != MessageAnswer::Yes)
    return;
  begin_quit();
  // It may have ended while the question was open.
  if (!app_.command_running()) command_ended();
}

void MainWindow::quit_without_asking() {
  begin_quit();
  // Open dialogs (the disc window, a question a command asks) end unanswered;
  // the command running under one sees the stop once its dialog has gone.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible())
      dialog->done(QDialog::Rejected);
  if (!app_.command_running()) command_ended();
}

void MainWindow::begin_quit() {
  quitting_ = true;
  qt_dialogs_->set_quiet(true);
  status_bar_->showMessage(QString::fromUtf8("正在停止，完成后退出……"));
  stop();
}

void MainWindow::command_ended() {
  // Closed from the event loop, once the command's own frames have unwound.
  if (quitting_) QTimer::singleShot(0, this, &QWidget::close);
}

}  // namespace lum
