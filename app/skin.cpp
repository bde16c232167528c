/*
 * Supplies the skin files from the program's built-in resources, writes them to disk, and applies
 * a sheet read back from disk. A resource that cannot be opened yields empty bytes.
 */
#include "app/skin.h"

#include <QApplication>
#include <QFile>

#include "core/file_ops.h"

namespace lum {

namespace {
QByteArray resource(const char* path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
std::string bytes_of(const QByteArray& b) { return std::string(b.constData(), b.size()); }
}  // namespace

QByteArray skin_library_bytes() { return resource(":/skin/Skin.dll"); }
QByteArray skin_sheet_bytes() { return resource(":/skin/skin.she"); }

void write_skin_library(const std::string& folder) {
  // The name is appended directly, so a non-empty folder must end with a separator.
  fs::write_file(folder + "Skin.dll", bytes_of(skin_library_bytes()));
}

void write_skin_sheet(const std::string& folder) {
  fs::write_file(folder + "skin.she", bytes_of(skin_sheet_bytes()));
}

bool SkinH_AttachEx(const std::string& skin_file, const std::string& password) {
  if (!password.empty()) return false;
  // A style sheet is plain data, but a foreign file is still capped in size.
  auto sheet = fs::read_file(skin_file, 1 << 20);
  if (!sheet) return false;
  // Replaces the application's whole style sheet, so the QApplication must already exist.
  qApp->setStyleSheet(QString::fromUtf8(sheet->data(), static_cast<qsizetype>(sheet->size())));
  return true;
}

}  // namespace lum
