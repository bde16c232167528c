#pragma once
// What both stand-ins' windows share: the disc summary beside the cover and
// the open button, the track list, the imaging panel at the bottom, opening
// a project (the reason shown when it cannot be opened) and closing only
// once a running image or burn has stopped. Each window fills in its own rows and
// summary.
#include <QImage>
#include <QList>
#include <QWidget>
#include <optional>

#include "model/authoring_disc.h"
#include "window/image_runner.h"

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace lumauth {

class ImagingPanel;

class ProjectWindow : public QWidget {
  Q_OBJECT
 public:
  // GBK path; false (with the reason shown in the window) when it cannot be opened.
  bool open_project(const std::string& path);

 protected:
  // `program` is the window's title, also after the disc's name once one is open.
  ProjectWindow(lum::ProjectFamily family, const QString& program, const QString& prompt,
                QWidget* parent);

  // Adds the open button (for project files matching `filter`), the track
  // list with `columns`, the imaging panel running `job`, and lays the
  // window out: `note` (if any) on top, the summary beside the cover,
  // `side` and the open button, then the list and the panel. Called once
  // from the window's constructor, after the widgets of `side` are made.
  void build(const QString& filter, const QStringList& columns, ImageJob job,
             const QList<QWidget*>& side, QWidget* note = nullptr);

  // What the make-image button writes; a window adds its own choices.
  virtual ImageRun image_run() const;
  // Fills the list and the summary for `disc_` (the title, cover and an
  // empty list are already there) and says whether the image can be made.
  virtual void show_disc() = 0;

  void closeEvent(QCloseEvent* event) override;

  std::optional<AuthoringDisc> disc_;
  QLabel* summary_;
  QLabel* cover_;
  QTreeWidget* tracks_ = nullptr;
  ImagingPanel* panel_ = nullptr;

 private:
  lum::ProjectFamily family_;
  QString program_;
};

// Shows a row's `column` in bold red: something there keeps the image from being made.
void mark_problem(QTreeWidgetItem* row, int column);
// "<br>文件取自：..." for a summary: the folders the disc's files come from.
QString folders_line(const AuthoringDisc& disc);
// "<br>音频共X GiB" for a summary, with the disc it needs when a DVD-5
// does not hold it (in red when no DVD does: `fits` is then false).
QString capacity_line(const AuthoringDisc& disc, bool& fits);

// A track's picture for its row, and what keeps the track's files from
// the image as the image's checks tell it (outside the disc folder, a
// picture that does not read whole); empty when nothing does.
struct TrackFiles {
  QImage picture;
  QString problem;
};
TrackFiles track_files(const AuthoringDisc& disc, const AuthoringTrack& track);

}  // namespace lumauth
