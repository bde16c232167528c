#include "disc/make_disc.h"

#include <filesystem>

#include "convert/encoder_leftovers.h"
#include "convert/output_format.h"
#include "core/encoding.h"
#include "core/file_ops.h"
#include "core/gbk_text.h"
#include "core/long_command.h"
#include "core/open_or_tell.h"
#include "core/output_tree.h"
#include "core/paths.h"
#include "disc/admit_tracks.h"
#include "disc/authoring_offer.h"
#include "disc/backgrounds_record.h"
#include "disc/disc_folder.h"
#include "disc/disc_format.h"
#include "disc/disc_pictures.h"
#include "disc/earlier_disc_files.h"
#include "disc/generate_project.h"
#include "project/dvdlab_backgrounds.h"

namespace lum {

namespace {

class DiscMaking {
 public:
  explicit DiscMaking(DiscMakerContext& ctx)
      : ctx_(ctx), window_(ctx.window), panel_(ctx.window.info_panel()) {}

  std::string run() {
    if (ctx_.track_paths.empty()) {
      ctx_.dialogs.message(G("请在主窗口添加音乐文件！！"), G("提示"), MessageIcon::Exclamation,
                           MessageButtons::Ok);
      close();
      return {};
    }
    options_ = window_.options();
    kind_ = &disc_kind_info(options_.kind);
    check_applications();
    if (!choose_disc_folder()) return {};
    window_.picture_stage().hide_handles();
    panel_.show();

    // Log files that the encoders leave while tracks are converted.
    const TextFileSweep leftovers(encoder_folders(ctx_.paths.output_root));
    // An earlier disc in this folder stays whole until this one is made.
    EarlierDiscFiles earlier(disc_folder_, ctx_.copier);
    ctx_.runner.clear_stop();
    Admission admitted = admit(earlier);
    tracks_ = std::move(admitted.tracks);
    if (ctx_.runner.stop_requested()) {
      undo_stopped(leftovers, earlier);
      return {};
    }
    if (tracks_.empty()) {
      earlier.put_back();
      panel_.hide();
      ctx_.dialogs.message(G("音乐文件格式均不符合") + G(kind_->kind_name) +
                               G("要求，请添加正确的音频格式文件！"),
                           "", MessageIcon::Exclamation, MessageButtons::Ok);
      return {};
    }
    leftovers.sweep();
    earlier.let_go();

    const std::string project = write_project(make_pictures());
    const std::string notes =
        left_out_note(admitted.left_out) + over_capacity_note(options_.capacity, admitted.total_bytes);
    ctx_.dialogs.message(G("恭喜你，音乐光盘制作完成，请打开 ") + project +
                             G(" 进行刻录或制作光盘镜像！") + notes,
                         G("提示"), MessageIcon::Information, MessageButtons::Ok);
    open_or_tell(ctx_.shell, ctx_.dialogs, disc_folder_);
    if (ctx_.apps.has(kind_->program().app)) ctx_.shell.open(project);
    close();
    return project;
  }

 private:
  bool has_pictures() const { return options_.picture_mode != PictureMode::NoBackground; }

  // Stopped: no disc is made of the tracks admitted so far, and what this
  // run put into the disc folder goes again.
  void undo_stopped(const TextFileSweep& leftovers, EarlierDiscFiles& earlier) {
    leftovers.sweep();
    for (const DiscTrack& t : tracks_) fs::remove_file(t.disc_path + kind_->track_extension);
    const bool restored = earlier.put_back();
    made_folders_.remove_empty();
    close();
    ctx_.dialogs.message(
        restored ? G("已停止制作音乐光盘，本次写入光盘文件夹的曲目已删除。")
                 : G("已停止制作音乐光盘，本次写入光盘文件夹的曲目已删除，但部分原有的曲目未能放回，仍在 ") +
                       earlier.aside_folder() + G(" 中。"),
        G("提示"), MessageIcon::Information, MessageButtons::Ok);
  }

  // The cover and track pictures; returns the cover as the project names it
  // (empty when none is made).
  std::string make_pictures() {
    // DVD-lab discs without pictures leave DVD-lab PRO's folder alone.
    const AuthoringProgram& program = kind_->program();
    BackgroundsRecord record(ctx_.backgrounds_record);
    const std::string backgrounds =
        program.reads_backgrounds_folder && has_pictures() ? backgrounds_folder() : std::string();
    if (!backgrounds.empty()) record.remove_earlier_pictures(backgrounds);
    // A project that names its pictures needs them even without backgrounds.
    if (!has_pictures() && !program.names_track_pictures) return {};
    DiscPictures pictures{window_, ctx_.paths.output_root, disc_folder_, options_, backgrounds, record};
    return pictures.make(tracks_);
  }

  // The project from the kind's template, and the track list beside it.
  std::string write_project(const std::string& cover) {
    ProjectRequest request{options_, tracks_, disc_folder_, disc_name_, cover};
    const std::string project = generate_project(
        template_for(ctx_.library, options_.kind, static_cast<int>(tracks_.size())), request,
        panel_);
    write_track_list(disc_folder_, tracks_);
    return project;
  }

  // Offers a missing authoring program and warns of a missing encoder the
  // tracks are converted with; making goes on.
  void check_applications() {
    offer_authoring_program(ctx_.apps, ctx_.dialogs, ctx_.shell, kind_->program());
    if (options_.auto_convert)
      check_encoder_installed(ctx_.apps, ctx_.dialogs, ctx_.shell, conversion_target(kind_->track_target));
  }

  // Asks for the disc's name and place and makes its folders; false when
  // the user gave none or it cannot be made, before anything is written.
  bool choose_disc_folder() {
    const std::string chosen =
        ctx_.dialogs.save_file(G("输入保存光盘文件名："), disc_file_filter(options_.kind),
                               output_tree::folder(ctx_.paths.output_root, output_tree::kDiscs), "");
    if (chosen.empty() || disc_name_from(file_name_of(chosen)).empty()) return false;
    const DiscPlace place = disc_place_from(chosen);
    if (!place.refusal.empty()) {
      ctx_.dialogs.message(place.refusal, G("提示"), MessageIcon::Exclamation, MessageButtons::Ok);
      return false;
    }
    disc_name_ = place.name;
    disc_folder_ = place.folder;
    for (const std::string& f : {disc_folder_, disc_pictures_folder(disc_folder_),
                                 disc_tracks_folder(disc_folder_)}) {
      if (!made_folders_.make(f) || !fs::is_writable(f)) {
        made_folders_.remove_empty();
        ctx_.dialogs.message(G("无法创建或写入光盘文件夹 ") + f + G("，请检查路径和写入权限！"),
                             G("提示"), MessageIcon::Exclamation, MessageButtons::Ok);
        return false;
      }
    }
    return true;
  }

  // The tracks admission left out, listed in the disc folder, and a line
  // for the completion message; empty when every track went on.
  std::string left_out_note(const std::vector<LeftOutTrack>& left_out) const {
    const std::string list = disc_folder_ + G("未加入光盘的曲目.txt");
    if (left_out.empty()) {
      fs::remove_file(list);  // an older disc's list no longer holds
      return {};
    }
    std::string lines;
    for (const LeftOutTrack& t : left_out) lines += t.source_path + G("：") + t.reason + "\r\n";
    fs::write_file(list, lines);
    return G("\r\n\r\n有 ") + std::to_string(left_out.size()) +
           G(" 首曲目未加入光盘，原因见 ") + list;
  }

  Admission admit(IFileCopier& copier) {
    AdmissionContext admission{panel_,        ctx_.dialogs, ctx_.probe, ctx_.converter,
                               copier,        ctx_.runner,
                               [this] { return window_.options().auto_convert; }};
    return admit_disc_tracks(ctx_.track_paths, options_, disc_folder_,
                             template_capacity(ctx_.library, options_.kind), admission);
  }

  // DVD-lab PRO's Backgrounds folder, or empty when the program is unknown.
  std::string backgrounds_folder() const {
    const std::string& exe = ctx_.apps.path(AppKind::DvdLabPro);
    if (exe.empty()) return {};
    const std::string folder = dvdlab_backgrounds_folder(folder_of(exe));
    std::error_code ignored;
    std::filesystem::create_directories(gbk_to_utf8(folder), ignored);
    return folder;
  }

  void close() {
    panel_.hide();
    window_.picture_stage().show_canvas(CanvasKind::Design);
    panel_.process_events();
  }

  DiscMakerContext& ctx_;
  IDiscWindow& window_;
  IWorkPanel& panel_;
  DiscOptions options_;
  const DiscKindInfo* kind_ = nullptr;
  std::string disc_name_, disc_folder_;
  MadeFolders made_folders_;
  std::vector<DiscTrack> tracks_;
};

}  // namespace

std::string make_disc(DiscMakerContext& ctx) {
  // The window handles events while tools run: a second press waits for
  // nothing and does nothing.
  LongCommand guard(ctx.command_running);
  if (!guard) return {};
  return DiscMaking(ctx).run();
}

}  // namespace lum
