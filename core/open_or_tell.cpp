/*
 * Asks the shell to open a path and shows an information box only when that fails.
 */
#include "core/open_or_tell.h"

#include "core/encoding.h"

namespace lum {

void open_or_tell(IShell& shell, IDialogs& dialogs, const std::string& path) {
  if (shell.open(path)) return;
  dialogs.message(G("无法打开“") + path + G("”，请手动打开。"), G("提示"),
                  MessageIcon::Information, MessageButtons::Ok);
}

}  // namespace lum
