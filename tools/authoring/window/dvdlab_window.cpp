#include "window/dvdlab_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/encoding.h"
#include "core/paths.h"
#include "platform/file_ops.h"
#include "model/disc_image.h"
#include "model/track_audio.h"
#include "window/imaging_panel.h"
#include "window/thumbnails.h"

namespace lumauth {

namespace {

QString q(const std::string& gbk) { return lum::to_qstring(gbk); }
enum Column { Picture, Number, Label, Song, Audio, Time, State, ColumnCount };

}  // namespace

DvdLabWindow::DvdLabWindow(std::string backgrounds_folder, QWidget* parent)
    : QWidget(parent), backgrounds_folder_(std::move(backgrounds_folder)) {
  setWindowTitle(QStringLiteral("DVD-lab PRO"));
  resize(1100, 760);
  summary_ = new QLabel(QStringLiteral("请打开一个DVD-lab PRO工程（.dal）。"), this);
  summary_->setObjectName("disc_summary");
  summary_->setWordWrap(true);
  summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  cover_ = new QLabel(this);
  cover_->setObjectName("cover");
  cover_->setFixedSize(240, 192);
  background_ = new QComboBox(this);
  background_->setObjectName("menu_background");
  auto* open = new QPushButton(QStringLiteral("打开工程……"), this);
  connect(open, &QPushButton::clicked, this, [this] {
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("打开工程"), {},
                                                      QStringLiteral("DVD-lab PRO工程 (*.dal)"));
    if (!path.isEmpty()) open_project(lum::from_qstring(path));
  });
  tracks_ = new QTreeWidget(this);
  tracks_->setObjectName("tracks");
  tracks_->setColumnCount(ColumnCount);
  tracks_->setHeaderLabels({QStringLiteral("图片"), QStringLiteral("编号"), QStringLiteral("菜单文字"),
                            QStringLiteral("歌曲名"), QStringLiteral("音频文件"), QStringLiteral("时长"),
                            QStringLiteral("状态")});
  tracks_->setIconSize(QSize(96, 77));
  tracks_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  panel_ = new ImagingPanel(this);
  panel_->set_enabled_for_disc(false);
  panel_->set_job(
      [this](const ImageRun& run) { return make_dvd_video_image(*disc_, run); },
      [this] {
        ImageRun run;
        run.image = default_image_path(*disc_);
        run.background = background_->currentData().toString().isEmpty()
                             ? std::string()
                             : lum::from_qstring(background_->currentData().toString());
        return run;
      });

  auto* side = new QVBoxLayout;
  side->addWidget(cover_);
  side->addWidget(new QLabel(QStringLiteral("菜单背景："), this));
  side->addWidget(background_);
  side->addWidget(open);
  side->addStretch();
  auto* top = new QHBoxLayout;
  top->addWidget(summary_, 1);
  top->addLayout(side);
  auto* box = new QVBoxLayout(this);
  box->addLayout(top);
  box->addWidget(tracks_, 1);
  box->addWidget(panel_);
  fill_backgrounds();
}

void DvdLabWindow::fill_backgrounds() {
  background_->clear();
  background_->addItem(QStringLiteral("光盘封面"), QString());
  for (const char* pattern : {"*.jpg", "*.png", "*.bmp"})
    for (const std::string& name :
         lum::fs::list_folder(backgrounds_folder_, pattern, lum::fs::EntryKind::Files))
      background_->addItem(q(name), q(backgrounds_folder_ + name));
}

bool DvdLabWindow::open_project(const std::string& path) {
  if (panel_->busy()) return false;
  OpenResult opened = open_authoring_disc(path, lum::ProjectFamily::DvdLab);
  if (!opened.disc) {
    disc_.reset();
    tracks_->clear();
    cover_->clear();
    summary_->setText(QStringLiteral("没有打开工程。"));
    panel_->set_enabled_for_disc(false);
    panel_->show_message(QString::fromStdString(opened.error), true);
    return false;
  }
  disc_ = std::move(opened.disc);
  show_disc();
  return true;
}

void DvdLabWindow::show_disc() {
  const AuthoringDisc& d = *disc_;
  fill_backgrounds();
  setWindowTitle(q(d.disc_name) + QStringLiteral(" - DVD-lab PRO"));
  cover_->setPixmap(thumbnail(d.cover, 240, 192));
  tracks_->clear();
  int problems = 0;
  for (const lum::MenuPage& page : d.project.pages) {
    auto* item = new QTreeWidgetItem(tracks_);
    const QString title = q(page.album_title).trimmed();
    item->setText(Picture, QStringLiteral("菜单第%1页").arg(page.number) +
                               (title.isEmpty() ? QString() : QStringLiteral("：") + title));
    item->setFirstColumnSpanned(true);
    for (const lum::MenuButton& b : page.buttons) {
      const AuthoringTrack& t = d.tracks[static_cast<size_t>(b.track - 1)];
      auto* row = new QTreeWidgetItem(item);
      row->setIcon(Picture, QIcon(thumbnail(t.picture, 96, 77)));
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
        state = a.fits() ? QString("%1 %2 kHz %3").arg(QString::fromStdString(a.format))
                               .arg(a.sample_rate / 1000.0).arg(QString::fromStdString(a.layout))
                         : QString::fromStdString(a.refusal);
        if (!a.fits()) state = QStringLiteral("不能放进DVD：") + state;
      }
      if (t.audio.empty() || state.startsWith(QStringLiteral("不能"))) {
        ++problems;
        row->setForeground(State, QColor(200, 0, 0));
        QFont bold = row->font(State);
        bold.setBold(true);
        row->setFont(State, bold);
      }
      if (t.picture.empty()) state += QStringLiteral("（无图片，用纯色背景）");
      row->setText(State, state);
    }
  }
  tracks_->expandAll();
  const lum::DiscKindInfo& kind = lum::disc_kind_info(d.kind);
  summary_->setText(QStringLiteral("<b>%1</b><br>工程：%2<br>%3首曲目，%4页菜单（每页最多16首）<br>镜像：%5")
                        .arg(QString::fromUtf8(kind.kind_name), q(d.project_path).toHtmlEscaped())
                        .arg(d.tracks.size())
                        .arg(d.project.pages.size())
                        .arg(q(default_image_path(d)).toHtmlEscaped()));
  panel_->set_enabled_for_disc(problems == 0);
  if (problems)
    panel_->show_message(QStringLiteral("有%1首曲目的文件缺少或不能放进DVD-Video，请先处理。").arg(problems), true);
  else
    panel_->show_message(QStringLiteral("工程已打开，可以制作光盘镜像。"), false);
}

void DvdLabWindow::closeEvent(QCloseEvent* event) {
  if (panel_->busy()) {
    panel_->cancel();
    event->ignore();
    connect(panel_, &ImagingPanel::done, this, &QWidget::close, Qt::SingleShotConnection);
    return;
  }
  event->accept();
}

}  // namespace lumauth
