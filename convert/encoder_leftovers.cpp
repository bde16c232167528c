#include "convert/encoder_leftovers.h"

#include "convert/conversion_target.h"
#include "core/encoding.h"
#include "platform/file_ops.h"

namespace lum {

std::string tracks_folder(const std::string& output_root) { return output_root + G("音轨/"); }

void delete_text_files(const std::string& folder) {
  for (const auto& name : fs::list_folder(folder, "*.txt", fs::EntryKind::Files))
    fs::remove_file(folder + name);
}

void delete_encoder_text_files(const std::string& output_root) {
  for (const auto& t : conversion_targets()) delete_text_files(output_root + t.subfolder);
  delete_text_files(tracks_folder(output_root));
}

}  // namespace lum
