/*
 * Supplies make_disc with a probe, converter and copier that live in this stack frame, beside the
 * caller's own objects.
 */
#include "disc/make_disc_with_tools.h"

#include "disc/admission_tools.h"
#include "disc/make_disc.h"

namespace lum {

std::string make_disc_with_tools(const CommandContext& c, IDiscWindow& window,
                                 const std::vector<std::string>& track_paths,
                                 const TemplateLibrary& templates, ISurCodeEncoder& surcode,
                                 const std::string& backgrounds_record) {
  ToolTrackProbe probe(c.paths.tools_folder());
  ToolTrackConverter converter(surcode, c.paths);
  FileSystemCopier copier;
  // The initialisers follow the struct's field order. All but backgrounds_record bind as
  // references, so ctx is usable only during this call.
  DiscMakerContext ctx{c.paths,  c.apps,    c.command_running, track_paths, window,
                       c.dialogs, c.shell,  c.runner,          probe,       converter,
                       copier,    templates, backgrounds_record};
  return make_disc(ctx);
}

}  // namespace lum
