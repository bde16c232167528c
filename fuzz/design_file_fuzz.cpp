// A design file as "导入设计" reads it: any bytes either change nothing or
// give both system labels a design, and never crash the designer.
#include <QGuiApplication>
#include <cstddef>
#include <cstdint>
#include <string>

#include "designer/design_file.h"
#include "designer/design_file_commands.h"
#include "designer/designer_model.h"

// The designer's model lives in a Qt application, as in the program.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  bool placed = false;
  lum::DesignerModel m{placed};
  const std::string before = lum::label_record(m.album_label()) + lum::label_record(m.track_label());
  if (!lum::apply_design(m, bytes)) {
    // A file that is no design changes nothing.
    if (lum::label_record(m.album_label()) + lum::label_record(m.track_label()) != before) __builtin_trap();
  }
  return 0;
}
