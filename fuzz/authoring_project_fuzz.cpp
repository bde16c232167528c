// A disc project as the authoring stand-ins open it: any bytes are refused
// with a message or give a disc whose every file check holds up. The input
// is a file beside nothing, so files it names by relative paths are not found.
#include <cstddef>
#include <cstdint>

#include "fuzz_input_file.h"
#include "model/authoring_disc.h"
#include "model/disc_image.h"
#include "model/imaged_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::InputFile file(data, size);
  if (!file.ok()) return 0;
  for (lum::ProjectFamily family : {lum::ProjectFamily::DvdLab, lum::ProjectFamily::DiscWelder}) {
    const lumauth::OpenResult opened = lumauth::open_authoring_disc(file.path(), family);
    if (!opened.disc == opened.error.empty()) __builtin_trap();  // exactly one of the two
    if (!opened.disc) continue;
    const lumauth::AuthoringDisc& disc = *opened.disc;
    if (disc.tracks.empty()) __builtin_trap();
    (void)lumauth::default_image_path(disc);
    if (lumauth::volume_name_for(disc).size() > 32) __builtin_trap();
    (void)disc.folders_used();
    for (const lumauth::AuthoringTrack& t : disc.tracks) {
      (void)lumauth::imaged_file_problem(t.audio, disc.project_folder);
      (void)lumauth::imaged_file_problem(t.picture, disc.project_folder);
    }
  }
  return 0;
}
