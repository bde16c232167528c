// What the main window's buttons do. The commands themselves live in
// musiclist/, probe/ and convert/; these slots hand them the window's context.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTimer>

#include "app/disc_window.h"
#include "app/disc_window_maker.h"
#include "app/main_window.h"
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

void MainWindow::add_files() {
  add_files_command(app_.list(), *this, dialogs(), app_.paths().drive_root);
}

void MainWindow::add_folder() { add_folder_command(app_.list(), *this, dialogs()); }

void MainWindow::check_all() { list_selection_command(app_.list(), SelectionMode::CheckAll); }

void MainWindow::invert_checks() { list_selection_command(app_.list(), SelectionMode::Invert); }

void MainWindow::clear_list() { list_selection_command(app_.list(), SelectionMode::Clear); }

void MainWindow::files_dropped(const std::vector<std::string>& paths) {
  drop_command(app_.list(), *this, paths);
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
}

void MainWindow::detect() {
  CommandContext ctx = context();
  detect_music(ctx);
}

void MainWindow::extract() {
  CommandContext ctx = context();
  extract_tracks(ctx);
}

void MainWindow::convert() {
  CommandContext ctx = context();
  convert_music(
      ctx, format_box_->currentIndex() + 1, [this] { return replace_box_->isChecked(); },
      app_.surcode());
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
    // SurCode MLP's texts and progress show in the disc window's frame.
    SurCodeEncoder surcode = app_.surcode_reporting_to(*w.info_panel());
    make_disc_from_window(w, surcode, app_.backgrounds_record());
  });
  disc_window.exec();
}

}  // namespace lum
