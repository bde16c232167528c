/*
 * Holds the open disc and the frame of widgets around it. open_project() replaces disc_, sets the
 * title and cover, empties the list and then lets the derived window fill in its rows through
 * show_disc(). The imaging panel calls back into image_run() when an image is started, so build()
 * must have run before a project is opened or the window closed. The free functions at the end
 * produce the pieces a derived window needs for its rows and summary.
 */
#include "window/project_window.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/encoding.h"
#include "model/disc_capacity.h"
#include "model/disc_image.h"
#include "model/disc_sources.h"
#include "model/picture_file.h"
#include "window/imaging_panel.h"
#include "window/thumbnails.h"

namespace lumauth {

ProjectWindow::ProjectWindow(lum::ProjectFamily family, const QString& program,
                             const QString& prompt, QWidget* parent)
    : QWidget(parent), family_(family), program_(program) {
  setWindowTitle(program);
  resize(1100, 760);
  summary_ = new QLabel(prompt, this);
  summary_->setObjectName("disc_summary");
  summary_->setWordWrap(true);
  summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  cover_ = new QLabel(this);
  cover_->setObjectName("cover");
  cover_->setFixedSize(240, 192);
}

void ProjectWindow::build(const QString& filter, const QStringList& columns, ImageJob job,
                          const QList<QWidget*>& side_widgets, QWidget* note) {
  auto* open = new QPushButton(QStringLiteral("打开工程……"), this);
  connect(open, &QPushButton::clicked, this, [this, filter] {
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("打开工程"), {}, filter);
    if (!path.isEmpty()) open_project(lum::from_qstring(path));
  });
  tracks_ = new QTreeWidget(this);
  tracks_->setObjectName("tracks");
  tracks_->setColumnCount(static_cast<int>(columns.size()));
  tracks_->setHeaderLabels(columns);
  tracks_->setIconSize(QSize(96, 77));
  tracks_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  panel_ = new ImagingPanel(this);
  // Starts disabled because image_run() dereferences disc_, which is empty until a project is
  // open.
  panel_->set_enabled_for_disc(false);
  // The call is made at each start, so it uses the disc open at that moment and the derived
  // window's override.
  panel_->set_job(std::move(job), [this] { return image_run(); });

  auto* side = new QVBoxLayout;
  side->addWidget(cover_);
  for (QWidget* w : side_widgets) side->addWidget(w);
  side->addWidget(open);
  side->addStretch();
  auto* top = new QHBoxLayout;
  top->addWidget(summary_, 1);
  top->addLayout(side);
  auto* box = new QVBoxLayout(this);
  if (note) box->addWidget(note);
  box->addLayout(top);
  box->addWidget(tracks_, 1);
  box->addWidget(panel_);
}

ImageRun ProjectWindow::image_run() const {
  ImageRun run;
  run.image = default_image_path(*disc_);
  return run;
}

bool ProjectWindow::open_project(const std::string& path) {
  // While an image or burn is running the open disc is left as it is.
  if (panel_->busy()) return false;
  // Done before the new project is read, so a failed opening also leaves no earlier image to burn.
  panel_->forget_image();
  OpenResult opened = open_authoring_disc(path, family_);
  if (!opened.disc) {
    // A failed opening closes the previous disc too, so the window never shows one project's
    // tracks beside another's error.
    disc_.reset();
    tracks_->clear();
    cover_->clear();
    summary_->setText(QStringLiteral("没有打开工程。"));
    panel_->set_enabled_for_disc(false);
    panel_->show_message(QString::fromStdString(opened.error), true);
    return false;
  }
  disc_ = std::move(opened.disc);
  setWindowTitle(lum::to_qstring(disc_->disc_name) + QStringLiteral(" - ") + program_);
  // A disc without a cover passes a null image, for which thumbnail() draws its placeholder.
  cover_->setPixmap(thumbnail(disc_->cover.empty() ? QImage() : read_picture(disc_->cover).image, 240, 192));
  tracks_->clear();
  show_disc();
  return true;
}

void ProjectWindow::closeEvent(QCloseEvent* event) {
  // Stopping takes time, so this close is refused and tried again when the panel reports quiet.
  // The single-shot connection goes away after that one retry.
  if (panel_->busy()) {
    panel_->cancel();
    event->ignore();
    connect(panel_, &ImagingPanel::quiet, this, &QWidget::close, Qt::SingleShotConnection);
    return;
  }
  event->accept();
}

void mark_problem(QTreeWidgetItem* row, int column) {
  row->setForeground(column, QColor(200, 0, 0));
  // Starts from the cell's own font, so only the weight changes.
  QFont bold = row->font(column);
  bold.setBold(true);
  row->setFont(column, bold);
}

QString folders_line(const AuthoringDisc& disc) {
  QStringList folders;
  // The line is rich text, so names are escaped to keep an ampersand or angle bracket from being
  // read as markup.
  for (const std::string& f : disc.folders_used()) folders << lum::to_qstring(f).toHtmlEscaped();
  return folders.isEmpty() ? QString() : QStringLiteral("<br>文件取自：") + folders.join(QStringLiteral("；"));
}

QString capacity_line(const AuthoringDisc& disc, bool& fits) {
  const uint64_t bytes = audio_bytes(disc);
  // Audio too big for a DVD-5 but within a larger DVD still fits; only NoDvd makes this false.
  fits = disc_fit(bytes) != DiscFit::NoDvd;
  const std::string needs = capacity_text(bytes);
  QString line = QStringLiteral("<br>音频共") + QString::fromStdString(size_text(bytes));
  // With no special disc to name, the line ends after the size.
  if (needs.empty()) return line;
  return line + QStringLiteral("，<span style='color:%1'><b>").arg(QLatin1String(fits ? "#a04000" : "#c00000")) +
         QString::fromStdString(needs).toHtmlEscaped() + QStringLiteral("</b></span>");
}

TrackFiles track_files(const AuthoringDisc& disc, const AuthoringTrack& track) {
  TrackFiles files;
  QStringList problems;
  // Collects reasons rather than stopping at the first, so a bad audio file and a bad picture are
  // both reported. An empty reason adds nothing.
  const auto note = [&](const QString& what, const std::string& why) {
    if (!why.empty()) problems << what + QString::fromStdString(why);
  };
  if (!track.audio.empty()) note(QStringLiteral("音频文件不能用："), source_problem(disc, track.audio));
  if (!track.picture.empty()) note(QStringLiteral("图片不能用："), source_problem(disc, track.picture, &files.picture));
  files.problem = problems.join(QStringLiteral("；"));
  return files;
}

}  // namespace lumauth
