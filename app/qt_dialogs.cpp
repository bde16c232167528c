/*
 * Implements the program's dialog interface with Qt's message, file, folder and colour dialogs,
 * converting texts between the program's encoding and QString on the way in and out. The file
 * dialogs share last_name_: an accepted open or save stores its file name, and a later dialog
 * preselects it. Cancelling leaves that name as it was.
 */
#include "app/qt_dialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>

#include "core/encoding.h"
#include "core/gbk_text.h"

namespace lum {

namespace {

// Qt's own file dialog reads quotes in its name field as a list of names
// ("a" "b"); a name typed to save under is one name, quotes and all.
class SaveOneNameDialog : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;
  // chosen_ is set only for names with quotes; other names come from Qt's own selection.
  QString chosen() const { return chosen_.isEmpty() ? selectedFiles().value(0) : chosen_; }

  void accept() override {
    // The name field is looked up by the object name Qt gives it. If it is not found, the typed
    // text counts as empty and Qt's normal accept runs.
    const QLineEdit* field = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const QString typed = field ? field->text() : QString();
    if (!typed.contains(u'"')) {
      QFileDialog::accept();
      return;
    }
    const QString path = QFileInfo(typed).isAbsolute() ? typed : directory().absoluteFilePath(typed);
    if (QFileInfo(path).isDir()) return;  // as Qt does, a folder is not a name to save under
    chosen_ = path;
    // Skips QFileDialog::accept(), which would split the quoted name; chosen_ carries the path
    // instead.
    QDialog::accept();
  }

 private:
  QString chosen_;
};

}  // namespace

QStringList qt_name_filters(const std::string& filter) {
  QStringList out;
  auto pieces = text::split(filter, "|");
  // Pieces are taken in pairs, and a last description without patterns is dropped:
  // "A|*.wav;*.dts|B" gives only "A (*.wav *.dts)".
  for (size_t i = 0; i + 1 < pieces.size(); i += 2) {
    QString patterns = to_qstring(pieces[i + 1]).split(';', Qt::SkipEmptyParts).join(' ');
    out << to_qstring(pieces[i]) + " (" + patterns + ")";
  }
  return out;
}

MessageAnswer QtDialogs::message(const std::string& text, const std::string& title,
                                 MessageIcon icon, MessageButtons buttons) {
  if (quiet_) return buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
  QMessageBox box(parent_);
  box.setWindowTitle(title.empty() ? QString::fromUtf8("信息：") : to_qstring(title));
  box.setText(to_qstring(text));
  switch (icon) {
    case MessageIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MessageIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
  }
  if (buttons == MessageButtons::YesNo) {
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    // Enter picks Yes, the default button, while closing the box or pressing Escape counts as No.
    return box.exec() == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
  }
  box.setStandardButtons(QMessageBox::Ok);
  box.exec();
  return MessageAnswer::Ok;
}

std::vector<std::string> QtDialogs::open_files(const std::string& title, const std::string& filter,
                                               const std::string& start_folder, bool multiple) {
  QFileDialog dialog(parent_, to_qstring(title), to_qstring(start_folder));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  dialog.setNameFilters(qt_name_filters(filter));
  if (!last_name_.isEmpty()) dialog.selectFile(last_name_);
  std::vector<std::string> chosen;
  if (dialog.exec() != QDialog::Accepted) return chosen;
  for (const QString& f : dialog.selectedFiles()) chosen.push_back(from_qstring(f));
  // With several files chosen, only the first one's name is remembered.
  if (!chosen.empty()) last_name_ = QFileInfo(dialog.selectedFiles().front()).fileName();
  return chosen;
}

std::string QtDialogs::save_file(const std::string& title, const std::string& filter,
                                 const std::string& start_folder,
                                 const std::string& default_name) {
  SaveOneNameDialog dialog(parent_, to_qstring(title), to_qstring(start_folder));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(qt_name_filters(filter));
  // A name given by the caller wins over the remembered one.
  QString name = default_name.empty() ? last_name_ : to_qstring(default_name);
  if (!name.isEmpty()) dialog.selectFile(name);
  if (dialog.exec() != QDialog::Accepted) return {};
  const QString path = dialog.chosen();
  if (path.isEmpty()) return {};
  last_name_ = QFileInfo(path).fileName();
  return from_qstring(path);
}

std::string QtDialogs::choose_folder(const std::string& prompt) {
  return from_qstring(QFileDialog::getExistingDirectory(parent_, to_qstring(prompt)));
}

std::optional<uint32_t> QtDialogs::choose_color(uint32_t initial) {
  QColor c = QColorDialog::getColor(QColor::fromRgb(initial), parent_);
  // Cancelling gives an invalid colour, which stays distinct from black, whose value is 0.
  if (!c.isValid()) return std::nullopt;
  // rgb() puts the alpha in the top byte, so opaque red is 0xFFFF0000; the mask leaves 0xFF0000.
  return c.rgb() & 0xFFFFFFu;
}

}  // namespace lum
