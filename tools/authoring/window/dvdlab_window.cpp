/*
 * Shows a menu-based DVD project as a tree, with menu pages on top and the tracks their buttons
 * lead to below, and offers a choice of menu background. The background list is filled at
 * construction and again for each project shown. The choice is read only when image_run assembles
 * the settings for a job. Track faults are counted apart from faults of the whole disc, and either
 * kind keeps the panel from making an image.
 */
#include "window/dvdlab_window.h"

#include <QComboBox>
#include <QLabel>
#include <QTreeWidget>

#include "core/encoding.h"
#include "core/file_ops.h"
#include "core/paths.h"
#include "model/disc_image.h"
#include "model/disc_sources.h"
#include "model/track_audio.h"
#include "window/imaging_panel.h"
#include "window/thumbnails.h"

namespace lumauth {

namespace {

QString q(const std::string& gbk) { return lum::to_qstring(gbk); }
// Follows the order of the headings given to build. Picture, the first column, also carries the
// heading of a menu page.
enum Column { Picture, Number, Label, Song, Audio, Time, State };

}  // namespace

DvdLabWindow::DvdLabWindow(std::string backgrounds_folder, QWidget* parent)
    : ProjectWindow(lum::ProjectFamily::DvdLab, QStringLiteral("DVD-lab PRO"),
                    QStringLiteral("请打开一个DVD-lab PRO工程（.dal）。"), parent),
      backgrounds_folder_(std::move(backgrounds_folder)) {
  // Made before build, which takes it as one of the extra controls, and before fill_backgrounds,
  // which writes to it.
  background_ = new QComboBox(this);
  background_->setObjectName("menu_background");
  build(QStringLiteral("DVD-lab PRO工程 (*.dal)"),
        {QStringLiteral("图片"), QStringLiteral("编号"), QStringLiteral("菜单文字"), QStringLiteral("歌曲名"),
         QStringLiteral("音频文件"), QStringLiteral("时长"), QStringLiteral("状态")},
        [this](const ImageRun& run) { return make_dvd_video_image(*disc_, run); },
        {new QLabel(QStringLiteral("菜单背景："), this), background_});
  fill_backgrounds();
}

// Extends the base settings with the chosen picture's path. The cover entry carries an empty
// string, which leaves run.background empty.
ImageRun DvdLabWindow::image_run() const {
  ImageRun run = ProjectWindow::image_run();
  run.background = background_->currentData().toString().isEmpty()
                       ? std::string()
                       : lum::from_qstring(background_->currentData().toString());
  return run;
}

// Rebuilding the list drops the earlier choice: the cover is added first to an empty box and so
// becomes the current entry.
void DvdLabWindow::fill_backgrounds() {
  background_->clear();
  background_->addItem(QStringLiteral("光盘封面"), QString());
  for (const char* pattern : {"*.jpg", "*.png", "*.bmp"})
    for (const std::string& name :
         lum::fs::list_folder(backgrounds_folder_, pattern, lum::fs::EntryKind::Files))
      background_->addItem(q(name), q(backgrounds_folder_ + name));
}

void DvdLabWindow::show_disc() {
  const AuthoringDisc& d = *disc_;
  fill_backgrounds();
  int problems = 0;
  for (const lum::MenuPage& page : d.project.pages) {
    auto* item = new QTreeWidgetItem(tracks_);
    const QString title = q(page.album_title).trimmed();
    item->setText(Picture, QStringLiteral("菜单第%1页").arg(page.number) +
                               (title.isEmpty() ? QString() : QStringLiteral("：") + title));
    // Lets a long album title run across the row instead of being cut at the width of the picture
    // column.
    item->setFirstColumnSpanned(true);
    for (const lum::MenuButton& b : page.buttons) {
      // b.track counts from 1, so track 1 is d.tracks[0]. The index is not checked here: 0 or a
      // number past the last track would read outside the list.
      const AuthoringTrack& t = d.tracks[static_cast<size_t>(b.track - 1)];
      auto* row = new QTreeWidgetItem(item);
      const TrackFiles files = track_files(d, t);
      row->setIcon(Picture, QIcon(thumbnail(files.picture, 96, 77)));
      row->setText(Number, QString::number(t.number));
      row->setText(Label, q(t.label));
      row->setText(Song, q(t.song_title));
      row->setText(Audio, q(shown_file_name(t.audio_stored)));
      row->setToolTip(Audio, q(t.audio.empty() ? t.audio_stored : t.audio));
      QString state;
      if (t.audio.empty()) {
        state = QStringLiteral("缺少音频文件！");
      } else {
        const TrackAudio a = inspect_track_audio(t.audio, d.kind);
        row->setText(Time, QString::fromStdString(play_time_text(a.seconds)));
        // Dividing by 1000.0 keeps the fraction: 44100 shows as 44.1 kHz and 48000 as 48 kHz.
        state = a.fits() ? QString("%1 %2 kHz %3").arg(QString::fromStdString(a.format))
                               .arg(a.sample_rate / 1000.0).arg(QString::fromStdString(a.layout))
                         : QString::fromStdString(a.refusal);
        // The test below knows a refused track by the start of this text, so a change of wording
        // has to be made in both places.
        if (!a.fits()) state = QStringLiteral("不能放进DVD：") + state;
      }
      if (!files.problem.isEmpty()) state += QStringLiteral("；") + files.problem;
      if (t.audio.empty() || state.startsWith(QStringLiteral("不能")) || !files.problem.isEmpty()) {
        ++problems;
        mark_problem(row, State);
      }
      // Added after the count because a track without a picture is still accepted, unlike one
      // whose files have a problem.
      if (t.picture.empty()) state += QStringLiteral("（无图片，用纯色背景）");
      row->setText(State, state);
    }
  }
  tracks_->expandAll();
  const lum::DiscKindInfo& kind = lum::disc_kind_info(d.kind);
  // The cover is the menu background unless another is chosen.
  QImage cover;
  // Having no cover is accepted; only a cover that is named but unusable blocks the disc.
  const QString cover_problem = d.cover.empty() ? QString() : QString::fromStdString(source_problem(d, d.cover, &cover));
  bool fits = true;
  const QString capacity = capacity_line(d, fits);
  summary_->setText(QStringLiteral("<b>%1</b><br>工程：%2<br>%3首曲目，%4页菜单（每页最多16首）<br>镜像：%5")
                        .arg(QString::fromUtf8(kind.kind_name), q(d.project_path).toHtmlEscaped())
                        .arg(d.tracks.size())
                        .arg(d.project.pages.size())
                        .arg(q(default_image_path(d)).toHtmlEscaped()) +
                    capacity +
                    (cover_problem.isEmpty()
                         ? QString()
                         : QStringLiteral("<br><span style='color:#c00000'><b>封面图片不能用：%1</b></span>")
                               .arg(cover_problem.toHtmlEscaped())) +
                    folders_line(d));
  // Kept out of problems, because the message below gives that number as a count of tracks. When
  // both kinds of fault exist, the tracks are told first.
  const bool disc_ok = fits && cover_problem.isEmpty();
  panel_->set_enabled_for_disc(problems == 0 && disc_ok);
  if (problems)
    panel_->show_message(QStringLiteral("有%1首曲目的文件缺少或不能放进DVD-Video，请先处理。").arg(problems), true);
  else if (!disc_ok)
    panel_->show_message(QStringLiteral("光盘的封面或容量有问题（见上），请先处理。"), true);
  else
    panel_->show_message(QStringLiteral("工程已打开，可以制作光盘镜像。"), false);
}

}  // namespace lumauth
