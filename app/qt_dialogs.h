#pragma once
// The dialogs of the program as Qt shows them. Commands reach them only
// through IDialogs.
#include <QString>
#include <QStringList>
#include <QWidget>
#include <string>

#include "core/i_dialogs.h"

namespace lum {

// "音乐文件|*.wav;*.dts" (pairs of description and patterns) as Qt's
// name filters: "音乐文件 (*.wav *.dts)".
QStringList qt_name_filters(const std::string& filter);

class QtDialogs : public IDialogs {
 public:
  explicit QtDialogs(QWidget* parent) : parent_(parent) {}

  MessageAnswer message(const std::string& text, const std::string& title, MessageIcon icon,
                        MessageButtons buttons) override;
  std::vector<std::string> open_files(const std::string& title, const std::string& filter,
                                      const std::string& start_folder, bool multiple) override;
  std::string save_file(const std::string& title, const std::string& filter,
                        const std::string& start_folder,
                        const std::string& default_name) override;
  std::string choose_folder(const std::string& prompt) override;
  std::optional<uint32_t> choose_color(uint32_t initial) override;

  // While the program quits, no box is shown: each is answered No (or OK)
  // as if the user had closed it, so a command winds down unattended.
  void set_quiet(bool quiet) { quiet_ = quiet; }

 private:
  QWidget* parent_;
  bool quiet_ = false;
  // Like the system's file dialogs, the next one offers the name chosen last.
  QString last_name_;
};

}  // namespace lum
