/*
 * Shows an opened DVD-Audio project as one row a track, and allows imaging only when nothing it
 * refers to is at fault. The constructor hands the columns, the image job and the note to the base
 * class's build. Then show_disc inspects each track's files, the cover and the capacity, and adds
 * what it finds to one problem count. That count decides both whether the panel is enabled and
 * which message it shows.
 */
#include "window/discwelder_window.h"

#include <QLabel>
#include <QTreeWidget>

#include "core/encoding.h"
#include "core/paths.h"
#include "model/disc_image.h"
#include "model/disc_sources.h"
#include "model/dvd_audio_image.h"
#include "model/track_audio.h"
#include "window/imaging_panel.h"
#include "window/thumbnails.h"

namespace lumauth {

namespace {

QString q(const std::string& gbk) { return lum::to_qstring(gbk); }
// The order has to match the headings given to build in the constructor, since these values are
// used as column indexes.
enum Column { Picture, Number, Title, Audio, Layout, Time, State };

}  // namespace

DiscWelderWindow::DiscWelderWindow(QWidget* parent)
    : ProjectWindow(lum::ProjectFamily::DiscWelder, QStringLiteral("discWelder CHROME"),
                    QStringLiteral("请打开一个discWelder CHROME工程（.wld）。"), parent) {
  auto* note = new QLabel(
      QStringLiteral("注意：这里写出的是DVD-Audio光盘镜像：AUDIO_TS里是原样封装的MLP音轨（WAV为LPCM），"
                     "每首曲目播放时显示它自己的图片（没有图片的显示封面），DVD-Audio播放机可以播放；"
                     "VIDEO_TS里每首曲目一个标题（配图片，立体声48/96 kHz为LPCM，其余转为AC3），"
                     "普通DVD播放机也能播放（超过99首时没有VIDEO_TS）。图片按内容读取，"
                     "损坏、截断或读不出的图片不能用，要先换掉。"),
      this);
  note->setObjectName("image_note");
  note->setWordWrap(true);
  note->setStyleSheet("color: #a04000; font-weight: bold; border: 1px solid #a04000; padding: 6px;");
  // The job reads disc_ when it runs, not when it is made here, so it works on the project open at
  // that moment and needs one to be open.
  build(QStringLiteral("discWelder CHROME工程 (*.wld)"),
        {QStringLiteral("图片"), QStringLiteral("编号"), QStringLiteral("标题"), QStringLiteral("音轨"),
         QStringLiteral("声道布局"), QStringLiteral("时长"), QStringLiteral("状态")},
        [this](const ImageRun& run) { return make_dvd_audio_image(*disc_, run); }, {}, note);
  tracks_->setRootIsDecorated(false);
}

// Needs disc_ to be set. Rows are only appended here, so the tree has to be empty on entry.
void DiscWelderWindow::show_disc() {
  const AuthoringDisc& d = *disc_;
  int problems = 0;
  double seconds = 0;
  for (const AuthoringTrack& t : d.tracks) {
    auto* row = new QTreeWidgetItem(tracks_);
    const TrackFiles files = track_files(d, t);
    row->setIcon(Picture, QIcon(thumbnail(files.picture, 96, 77)));
    row->setText(Number, QString::number(t.number));
    row->setText(Title, q(t.label));
    row->setText(Audio, q(shown_file_name(t.audio_stored)));
    row->setToolTip(Audio, q(t.audio.empty() ? t.audio_stored : t.audio));
    // Gathers every fault of the track, so one row can name several; an empty list is what marks
    // the track as complete.
    QStringList state;
    if (t.audio.empty()) {
      state << QStringLiteral("缺少MLP文件！");
    } else {
      const TrackAudio a = inspect_track_audio(t.audio, d.kind);
      row->setText(Layout, QString("%1 (%2声道)").arg(QString::fromStdString(a.layout)).arg(a.channels));
      row->setText(Time, QString::fromStdString(play_time_text(a.seconds)));
      seconds += a.seconds;
      if (!a.fits()) state << QString::fromStdString(a.refusal);
    }
    if (t.picture.empty()) state << QStringLiteral("缺少图片！");
    if (!files.problem.isEmpty()) state << files.problem;
    if (state.isEmpty()) {
      row->setText(State, QStringLiteral("文件齐全"));
      continue;
    }
    // Counts the track once, however many faults it has. A track without audio and picture, a
    // missing cover and a disc over capacity make 3.
    ++problems;
    row->setText(State, state.join(QStringLiteral("；")));
    mark_problem(row, State);
  }
  QImage cover;
  // A disc without a cover is refused here, as is one whose cover source_problem finds fault with.
  const QString cover_problem = d.cover.empty() ? QStringLiteral("缺少！")
                                                : QString::fromStdString(source_problem(d, d.cover, &cover));
  if (!cover_problem.isEmpty()) ++problems;
  bool fits = true;
  // Sets fits as well as giving the text, so it has to run before fits is tested.
  const QString capacity = capacity_line(d, fits);
  if (!fits) ++problems;
  // Paths and file names are escaped because the label shows rich text, where a "<" or "&" in a
  // name would be taken as markup.
  summary_->setText(QStringLiteral("<b>DVD-Audio</b><br>工程：%1<br>%2首曲目，共%3<br>封面：%4<br>镜像：%5")
                        .arg(q(d.project_path).toHtmlEscaped())
                        .arg(d.tracks.size())
                        .arg(QString::fromStdString(play_time_text(seconds)))
                        .arg(cover_problem.isEmpty()
                                 ? q(shown_file_name(d.cover)).toHtmlEscaped()
                                 : QStringLiteral("<span style='color:#c00000'><b>%1</b></span>")
                                       .arg(d.cover.empty() ? cover_problem
                                                            : q(shown_file_name(d.cover)).toHtmlEscaped() +
                                                                  QStringLiteral("，不能用：") + cover_problem.toHtmlEscaped()))
                        .arg(q(default_image_path(d)).toHtmlEscaped()) +
                    capacity + folders_line(d));
  panel_->set_enabled_for_disc(problems == 0);
  if (problems)
    panel_->show_message(QStringLiteral("工程引用的文件有%1处缺少或不可用，请先处理。").arg(problems), true);
  else
    panel_->show_message(QStringLiteral("文件齐全，可以制作光盘镜像。"), false);
}

}  // namespace lumauth
