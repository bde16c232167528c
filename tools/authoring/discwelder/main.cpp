// discWelder CHROME stand-in: opens a ".wld" project and writes an ISO 9660
// + UDF image of the disc folder.
#include "window/discwelder_window.h"
#include "window/stand_in_program.h"

int main(int argc, char** argv) {
  return lumauth::run_stand_in(argc, argv,
                               {"discWelderCHROMEII.exe", lum::ProjectFamily::DiscWelder,
                                lumauth::make_folder_image,
                                [] { return std::make_unique<lumauth::DiscWelderWindow>(); }});
}
