/*
 * Holds one constant row per authoring program and hands out a reference to it. The rows are
 * function statics, built on the first call and kept until the program exits, so callers may hold
 * on to the reference.
 */
#include "project/authoring_program.h"

#include "project/template_placeholders.h"

namespace lum {

const AuthoringProgram& authoring_program(ProjectFamily family) {
  static const AuthoringProgram kDvdLab{
      ProjectFamily::DvdLab, "DVD-lab PRO", AppKind::DvdLabPro, ".dal",
      "没安装DVD-lab PRO，制作后的音乐光碟需要其打开，是否立即安装？", placeholder::dal_track_path,
      nullptr, false, true, false};
  static const AuthoringProgram kDiscWelder{
      ProjectFamily::DiscWelder, "discWelder CHROME", AppKind::DiscWelderChrome, ".wld",
      "没安装DiscWelderCHROME，制作后的DVD-Audio音乐光碟需要其打开，是否立即安装？",
      placeholder::wld_track_path, placeholder::wld_cover_picture, true, false, true};
  return family == ProjectFamily::DvdLab ? kDvdLab : kDiscWelder;
}

}  // namespace lum
