#pragma once
// A designer model with scripted dialogs, a recording shell and a host that
// records what the commands ask of the window.
#include <QImage>
#include <string>
#include <vector>

#include "designer/designer_model.h"
#include "designer/i_designer_host.h"
#include "support/recording_shell.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace lum::designer_test {

struct RecordingHost : IDesignerHost {
  std::vector<std::string> calls;
  void process_events() override { calls.push_back("events"); }
  void set_always_on_top(bool on) override { calls.push_back(on ? "top" : "untop"); }
};

struct DesignerSandbox {
  testing::TempFolder tmp;
  testing::ScriptedDialogs dialogs;
  testing::RecordingShell shell;
  RecordingHost host;
  bool handles_placed = false;
  DesignerModel m{handles_placed};

  // A plain picture file of one colour.
  std::string picture(const std::string& name, QColor c, int w = 64, int h = 48) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    std::string path = tmp.write(name, "");
    img.save(QString::fromStdString(path));
    return path;
  }
};

// Mean absolute difference per channel over a rectangle of two images.
double mean_difference(const QImage& a, const QImage& b, const QRect& area);

}  // namespace lum::designer_test
