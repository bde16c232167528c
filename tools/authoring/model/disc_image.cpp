#include "disc_image.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cctype>
#include <optional>
#include <cstdio>

#include "core/encoding.h"
#include "core/file_ops.h"
#include "core/paths.h"
#include "dvdauthor_xml.h"
#include "imaged_files.h"
#include "program_run.h"
#include "title_writer.h"
#include "track_audio.h"
#include "work_folder.h"

namespace lumauth {

namespace fs = lum::fs;

namespace {

constexpr size_t kMostProblemsShown = 12;

std::string utf8(const std::string& gbk) { return lum::gbk_to_utf8(gbk); }
QString qpath(const std::string& gbk) { return QString::fromStdString(utf8(gbk)); }
QString qtext(const std::string& gbk) { return lum::to_qstring(gbk); }

bool write_text(const QString& path, const QString& text) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const QByteArray bytes = text.toUtf8();
  return f.write(bytes) == bytes.size() && f.flush();
}

// Numbers after "STAT: VOBU n at " and before "MB" (dvdauthor), or before
// "% done" (genisoimage).
double number_before(const std::string& line, const std::string& mark, const std::string& after = {}) {
  size_t end = line.find(mark);
  if (end == std::string::npos) return -1;
  size_t begin = after.empty() ? 0 : line.find(after);
  if (begin == std::string::npos || begin > end) return -1;
  begin = after.empty() ? 0 : begin + after.size();
  try {
    return std::stod(line.substr(begin, end - begin));
  } catch (...) {
    return -1;
  }
}

// Stages of an image, each a share of the whole bar.
class Progress {
 public:
  explicit Progress(const ImageRun& run) : run_(run) {}
  void stage(double from, double to, std::string what) {
    from_ = from, to_ = to, what_ = std::move(what);
    at(0);
  }
  void at(double fraction) {
    if (run_.progress) run_.progress(from_ + (to_ - from_) * std::clamp(fraction, 0.0, 1.0), what_);
  }
  void say(std::string what) { what_ = std::move(what); at(0); }

 private:
  const ImageRun& run_;
  double from_ = 0, to_ = 0;
  std::string what_;
};

const std::atomic<bool>& cancel_of(const ImageRun& run) {
  static const std::atomic<bool> never{false};
  return run.cancel ? *run.cancel : never;
}

ImageResult failed(std::string why, bool cancelled = false) {
  ImageResult r;
  r.cancelled = cancelled;
  r.error = cancelled ? "已取消，没有生成镜像。" : std::move(why);
  return r;
}

ImageResult program_failed(const char* what, const ProgramEnd& end) {
  if (end.cancelled) return failed({}, true);
  if (!end.started) return failed(std::string("无法启动") + what + "，请先安装它（" + end.tail + "）");
  return failed(std::string(what) + "出错（退出码" + std::to_string(end.exit_code) + "）：\n" + end.tail);
}

// The image's last stage: genisoimage writes it into the work folder, from
// where it takes its name once complete.
ImageResult write_iso(const std::vector<std::string>& options, ImageWork& work, const std::string& volume,
                      const QString& root, const ImageRun& run, Progress& progress, double from,
                      const ImageFinish& finish = {}) {
  progress.stage(from, 1.0, "正在用genisoimage写入光盘镜像……");
  // Absolute paths: a relative one starting with "-" would be read as an option.
  const QString iso = QFileInfo(work.path("image.iso")).absoluteFilePath();
  ProgramRun p;
  p.args = {"genisoimage"};
  p.args.insert(p.args.end(), options.begin(), options.end());
  p.args.insert(p.args.end(), {"-V", volume, "-o", iso.toStdString(),
                               QFileInfo(root).absoluteFilePath().toStdString() + "/"});
  std::string skipped;
  const ProgramEnd end = run_program(p, cancel_of(run), [&](const std::string& line) {
    const double percent = number_before(line, "% done");
    if (percent >= 0) progress.at(percent / 100);
    // It leaves out what it cannot read and still succeeds.
    if (line.find("not readable") != std::string::npos) skipped += line + "\n";
  });
  if (!end.ok()) return program_failed("genisoimage", end);
  if (!skipped.empty()) return failed("有文件无法读取，镜像不完整，没有生成镜像：\n" + skipped);
  if (finish) {
    const std::string why = finish(iso);
    if (!why.empty()) return failed(why + "，没有生成镜像。");
  }
  if (!work.place(iso)) return failed("无法把镜像写成 " + utf8(run.image));
  progress.stage(1, 1, "光盘镜像已完成：" + utf8(run.image));
  ImageResult ok;
  ok.ok = true;
  return ok;
}

// No image while the disc has problems: `heading`, then one problem a line.
ImageResult refused(const std::string& heading, const std::vector<std::string>& problems) {
  std::string text = heading;
  for (size_t i = 0; i < problems.size() && i < kMostProblemsShown; ++i) text += "\n" + problems[i];
  if (problems.size() > kMostProblemsShown)
    text += "\n……另有" + std::to_string(problems.size() - kMostProblemsShown) + "个问题";
  return failed(text);
}

ImageResult no_work_folder(const ImageRun& run) {
  return failed("无法在镜像所在的文件夹里建立临时文件夹：" + utf8(lum::folder_of(run.image)));
}

// The files a discWelder project names that were found (the missing ones
// are told by image_problems).
std::vector<std::string> named_files(const AuthoringDisc& disc) {
  std::vector<std::string> files;
  for (const AuthoringTrack& t : disc.tracks)
    for (const std::string& f : {t.audio, t.picture})
      if (!f.empty()) files.push_back(f);
  if (!disc.cover.empty()) files.push_back(disc.cover);
  return files;
}

// A title set per run of tracks whose audio is described alike, so that
// every title shows its own audio's attributes.
void lay_out_title_sets(const AuthoringDisc& disc, DvdLayout& layout) {
  for (const AuthoringTrack& t : disc.tracks) {
    const TrackAudio a = inspect_track_audio(t.audio, disc.kind);
    TitleSetAudio described;
    described.format = a.carriage == AudioCarriage::Lpcm ? "pcm" : a.format == "DTS" ? "dts" : "ac3";
    described.channels = a.channels;
    described.sample_rate = a.sample_rate;
    described.bits = a.carriage == AudioCarriage::Lpcm ? a.bits : 0;
    const auto same = [&](const TitleSetAudio& o) {
      return o.format == described.format && o.channels == described.channels &&
             o.sample_rate == described.sample_rate && o.bits == described.bits;
    };
    if (layout.set_audio.empty() || !same(layout.set_audio.back())) layout.set_audio.push_back(described);
    layout.title_sets.push_back(static_cast<int>(layout.set_audio.size()));
  }
}

}  // namespace

std::string track_name(const AuthoringTrack& t) {
  return "第" + std::to_string(t.number) + "首（" + utf8(t.label) + "）";
}

std::string default_image_path(const AuthoringDisc& disc) {
  if (disc.project.family == lum::ProjectFamily::DvdLab)
    return disc.project_folder + disc.disc_name + ".iso";
  std::string folder = disc.project_folder;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  std::string parent = lum::folder_of(folder);
  if (parent.empty()) parent = disc.project_folder + "../";
  return parent + disc.disc_name + ".iso";
}

std::string volume_name_for(const AuthoringDisc& disc) {
  const auto clean = [](const std::string& text) {
    std::string v;
    for (unsigned char c : text) {
      if (v.size() >= 32) break;
      if (std::isalnum(c) && c < 0x80) v += static_cast<char>(std::toupper(c));
      else if ((c == ' ' || c == '_' || c == '-') && !v.empty() && v.back() != '_') v += '_';
    }
    while (!v.empty() && v.back() == '_') v.pop_back();
    return v;
  };
  std::string v = clean(disc.disc_name);
  if (v.empty()) v = clean(disc.project.volume_name);
  return v.empty() ? "LUMAREST" : v;
}

std::vector<std::string> image_problems(const AuthoringDisc& disc) {
  std::vector<std::string> problems;
  for (const AuthoringTrack& t : disc.tracks) {
    if (t.audio.empty()) {
      problems.push_back(track_name(t) + "：找不到音频文件 " + utf8(t.audio_stored));
      continue;
    }
    const TrackAudio a = inspect_track_audio(t.audio, disc.kind);
    if (!a.fits()) problems.push_back(track_name(t) + "：" + a.refusal + " —— " + utf8(t.audio));
    if (t.picture_named && t.picture.empty())
      problems.push_back(track_name(t) + "：找不到图片文件 " + utf8(t.picture_stored));
  }
  return problems;
}

namespace {

// A DVD-lab disc's DVD-Video image, in four phases: a title per track, the
// menu pages, VIDEO_TS by dvdauthor, then the image. Each phase leaves its
// files in the work folder and its names in the layout for the next.
class DvdVideoImage {
 public:
  DvdVideoImage(const AuthoringDisc& disc, const ImageRun& run)
      : disc_(disc), run_(run), cancel_(cancel_of(run)), progress_(run) {}

  ImageResult make() {
    progress_.stage(0, 0.02, "正在检查音频文件……");
    if (disc_.tracks.size() > static_cast<size_t>(kMostDvdTitles))
      return failed("DVD-Video最多只能有" + std::to_string(kMostDvdTitles) + "个标题，这张光盘有" +
                    std::to_string(disc_.tracks.size()) + "首曲目，没有生成镜像。");
    const std::vector<std::string> problems = image_problems(disc_);
    if (!problems.empty()) return refused("这些曲目不能放进DVD-Video，没有生成镜像：", problems);
    // The work folder only once the disc is known to fit.
    if (!work_.emplace(run_.image).ready()) return no_work_folder(run_);
    layout_.destination = "dvd";
    lay_out_title_sets(disc_, layout_);
    ImageResult r = make_titles();
    if (r.ok) r = make_menus();
    if (r.ok) r = author_video_ts();
    if (!r.ok) return r;
    return write_iso({"-dvd-video", "-udf"}, *work_, volume_name_for(disc_), work_->path("dvd"), run_, progress_, 0.86);
  }

 private:
  static constexpr double kTitlesEnd = 0.62;

  static ImageResult next() {
    ImageResult r;
    r.ok = true;
    return r;
  }

  // A title per track, each its share of the bar by the size of its audio.
  ImageResult make_titles() {
    std::vector<double> sizes;
    double total = 0;
    for (const AuthoringTrack& t : disc_.tracks) {
      sizes.push_back(static_cast<double>(std::max<int64_t>(1, fs::size_of(t.audio))));
      total += sizes.back();
    }
    double done = 0;
    for (size_t i = 0; i < disc_.tracks.size(); ++i) {
      const AuthoringTrack& t = disc_.tracks[i];
      const double from = 0.02 + (kTitlesEnd - 0.02) * done / total;
      done += sizes[i];
      progress_.stage(from, 0.02 + (kTitlesEnd - 0.02) * done / total, "正在制作" + track_name(t) + "……");
      QImage picture;
      if (!t.picture.empty()) picture.load(qpath(t.picture));
      if (picture.isNull()) picture = render_plain_track_picture(qtext(t.label), qtext(t.song_title));
      StillVideo video(picture);
      TitleRequest request;
      request.audio = t.audio;
      request.carriage = disc_.kind == lum::DiscKind::AudioDvd ? AudioCarriage::Lpcm : AudioCarriage::Copy;
      const QString name = QString("title%1.mpg").arg(t.number, 2, 10, QChar('0'));
      request.output = lum::from_qstring(work_->path(name));
      const TitleResult r = write_title(video, request, cancel_, [&](double f) { progress_.at(f); });
      if (!r.ok) return r.cancelled ? failed({}, true) : failed(track_name(t) + "：" + r.error);
      layout_.title_files.push_back(name);
    }
    return next();
  }

  ImageResult make_menus() {
    progress_.stage(kTitlesEnd, 0.66, "正在制作菜单……");
    std::vector<MenuTrack> tracks;
    std::vector<QString> titles;
    for (const AuthoringTrack& t : disc_.tracks) tracks.push_back({t.number, qtext(t.label)});
    for (const lum::MenuPage& p : disc_.project.pages) titles.push_back(qtext(p.album_title));
    layout_.pages = lay_out_menu(tracks, titles);
    QImage background;
    const std::string chosen = run_.background.empty() ? disc_.cover : run_.background;
    if (!chosen.empty()) background.load(qpath(chosen));
    for (const MenuPageLayout& page : layout_.pages) {
      progress_.at(static_cast<double>(page.number - 1) / layout_.pages.size());
      const ImageResult r = make_menu_page(page, background);
      if (!r.ok) return r;
    }
    return next();
  }

  // A page's still with its buttons' highlights muxed in by spumux.
  ImageResult make_menu_page(const MenuPageLayout& page, const QImage& background) {
    const QString base = QString("menu%1").arg(page.number);
    StillVideo video(render_menu_page(page, background));
    TitleRequest request;
    request.output = lum::from_qstring(work_->path(base + ".mpg"));
    const TitleResult r = write_title(video, request, cancel_);
    if (!r.ok) return r.cancelled ? failed({}, true) : failed("菜单制作失败：" + r.error);
    if (!render_button_overlay(page, false).save(work_->path(base + "-hl.png")) ||
        !render_button_overlay(page, true).save(work_->path(base + "-sel.png")) ||
        !write_text(work_->path(base + ".xml"), spumux_xml(page, base + "-hl.png", base + "-sel.png")))
      return failed("无法写入临时文件夹");
    ProgramRun spumux;
    spumux.args = {"spumux", "-m", "dvd", (base + ".xml").toStdString()};
    spumux.stdin_file = work_->path(base + ".mpg").toStdString();
    spumux.stdout_file = work_->path(base + "-menu.mpg").toStdString();
    spumux.working_folder = work_->path("").toStdString();
    const ProgramEnd end = run_program(spumux, cancel_);
    if (!end.ok()) return program_failed("spumux", end);
    layout_.menu_files.push_back(base + "-menu.mpg");
    return next();
  }

  ImageResult author_video_ts() {
    progress_.stage(0.66, 0.86, "正在用dvdauthor生成VIDEO_TS……");
    if (!write_text(work_->path("dvd.xml"), dvdauthor_xml(layout_))) return failed("无法写入临时文件夹");
    double title_mb = 0;
    for (const QString& f : layout_.title_files) title_mb += QFile(work_->path(f)).size() / 1048576.0;
    ProgramRun author;
    author.args = {"dvdauthor", "-x", "dvd.xml"};
    author.working_folder = work_->path("").toStdString();
    author.environment = {{"VIDEO_FORMAT", "PAL"}};
    const ProgramEnd end = run_program(author, cancel_, [&](const std::string& line) {
      const double mb = number_before(line, "MB", " at ");
      if (mb >= 0 && title_mb > 0) progress_.at(mb / title_mb);
    });
    if (!end.ok()) return program_failed("dvdauthor", end);
    if (!QDir(work_->path("dvd/VIDEO_TS")).exists()) return failed("dvdauthor没有生成VIDEO_TS：\n" + end.tail);
    QDir().mkpath(work_->path("dvd/AUDIO_TS"));
    return next();
  }

  const AuthoringDisc& disc_;
  const ImageRun& run_;
  const std::atomic<bool>& cancel_;
  Progress progress_;
  std::optional<ImageWork> work_;
  DvdLayout layout_;
};

}  // namespace

ImageResult make_dvd_video_image(const AuthoringDisc& disc, const ImageRun& run) {
  return DvdVideoImage(disc, run).make();
}

ImageResult make_built_image(const AuthoringDisc& disc, const ImageRun& run, const std::string& heading,
                             const ImageBuild& build, const ImageFinish& finish) {
  constexpr double kBuildEnd = 0.9;
  Progress progress(run);
  progress.stage(0, 0.02, "正在检查文件……");
  std::vector<std::string> problems = image_problems(disc);
  if (disc.cover.empty() && !disc.project.covers.empty()) problems.push_back("找不到封面图片");
  // Every file the project names is read from the disc folder, whole: an
  // image is complete or not made.
  for (const std::string& file : named_files(disc)) {
    const std::string why = imaged_file_problem(file, disc.project_folder);
    if (!why.empty()) problems.push_back(utf8(file) + "：" + why);
  }
  if (!problems.empty()) return refused(heading, problems);
  ImageWork work(run.image);
  if (!work.ready()) return no_work_folder(run);
  const QString root = work.path("disc");
  if (!QDir().mkpath(root)) return failed("无法写入临时文件夹");
  progress.stage(0.02, kBuildEnd, "正在制作光盘文件……");
  std::vector<std::string> options;
  const ImageResult built = build(root, cancel_of(run), [&](double f) { progress.at(f); }, options);
  if (!built.ok) return built.cancelled ? failed({}, true) : built;
  return write_iso(options, work, volume_name_for(disc), root, run, progress, kBuildEnd, finish);
}

}  // namespace lumauth
