// discWelder CHROME stand-in: opens a ".wld" project and writes an ISO 9660
// + UDF DVD-Audio image of the disc.
#include "window/discwelder_window.h"
#include "model/dvd_audio_image.h"
#include "window/stand_in_program.h"

int main(int argc, char** argv) {
  return lumauth::run_stand_in(argc, argv,
                               {"discWelderCHROMEII.exe", lum::ProjectFamily::DiscWelder,
                                lumauth::make_dvd_audio_image,
                                [] { return std::make_unique<lumauth::DiscWelderWindow>(); }});
}
