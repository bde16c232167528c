/*
 * Looks the program up among the installed applications and asks the user only when it is not
 * there.
 */
#include "disc/authoring_offer.h"

#include "core/encoding.h"

namespace lum {

bool offer_authoring_program(const InstalledApps& apps, IDialogs& dialogs, IShell& shell,
                             const AuthoringProgram& program) {
  if (apps.has(program.app)) return true;
  if (dialogs.message(G(program.install_question), "", MessageIcon::Question,
                      MessageButtons::YesNo) == MessageAnswer::Yes)
    shell.open(apps.install_help_page);
  // False even after Yes, since opening the help page installs nothing yet.
  return false;
}

}  // namespace lum
