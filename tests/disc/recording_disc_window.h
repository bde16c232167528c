/*
 * Stands in for the disc window and its picture stage, and needs no screen. Setters change the
 * kept state and add a line to one call log; a capture turns that state into a text and writes a
 * plain coloured BMP. Tests set the options and pictures before a run and read the logs after it.
 */
#pragma once
// The disc window for tests: options as set, every call recorded in order,
// captures drawn as real 720 by 576 BMP files whose colour tells which
// canvas, caption and background they show.
#include <QColor>
#include <QImage>
#include <QPainter>

#include <map>
#include <string>
#include <vector>

#include "core/encoding.h"
#include "disc/i_disc_window.h"
#include "support/recording_work_panel.h"

namespace lum::disc_test {

// One object plays both roles, so calls to the window and to the stage land in a single log and
// their order can be compared.
class RecordingDiscWindow : public IDiscWindow, public IPictureStage {
 public:
  DiscOptions opts;
  testing::RecordingWorkPanel panel;
  std::vector<std::string> calls;
  std::vector<std::string> random_pictures;                 // handed out in turn
  std::map<std::string, std::string> track_pictures;        // source path -> picture
  // Kept per canvas and never reset here; a test that makes several discs clears it between runs.
  std::map<CanvasKind, std::string> canvas_picture;
  std::string caption;
  bool track_label_visible = true;
  CanvasKind shown = CanvasKind::Design;
  bool on_top = false;

  DiscOptions options() override { return opts; }
  IWorkPanel& info_panel() override { return panel; }
  IPictureStage& picture_stage() override { return *this; }
  void process_events() override {}
  void hide_handles() override { calls.push_back("hide handles"); }
  void set_always_on_top(bool on) override {
    on_top = on;
    calls.push_back(on ? "on top" : "not on top");
  }
  void show_canvas(CanvasKind c) override {
    shown = c;
    calls.push_back(c == CanvasKind::Design ? "show design" : "show picture");
  }
  void set_track_label_visible(bool v) override {
    track_label_visible = v;
    calls.push_back(v ? "show track label" : "hide track label");
  }
  void set_track_caption(const std::string& c) override {
    caption = c;
    calls.push_back("caption " + c);
  }
  void set_canvas_picture(CanvasKind c, const std::string& p) override {
    canvas_picture[c] = p;
    calls.push_back(std::string(c == CanvasKind::Design ? "design" : "picture") + " picture " + p);
  }
  // What a capture shows: canvas, background and (visible) caption.
  std::string shows(CanvasKind c) const {
    // With a.png on the design canvas and the visible caption 01.A this gives "design on a.png
    // with 01.A". A hidden label leaves the caption out.
    std::string s = c == CanvasKind::Design ? "design" : "picture";
    auto it = canvas_picture.find(c);
    if (it != canvas_picture.end()) s += " on " + it->second;
    if (track_label_visible) s += " with " + caption;
    return s;
  }
  std::vector<std::string> captures;  // shows() of each capture, in order
  bool capture_canvas(CanvasKind c, const std::string& bmp) override {
    captures.push_back(shows(c));
    calls.push_back("capture");
    QImage image(720, 576, QImage::Format_RGB32);
    // The capture is already counted, so the first has hue 37 and the second 74. As 37 and 360
    // share no factor, a hue comes back only after 360 captures.
    image.fill(QColor::fromHsv(static_cast<int>(captures.size() * 37 % 360), 200, 200));
    return image.save(to_qstring(bmp), "BMP");
  }
  std::string random_picture() override {
    // An empty answer means the pool is used up.
    if (random_pictures.empty()) return {};
    std::string p = random_pictures.front();
    random_pictures.erase(random_pictures.begin());
    return p;
  }
  std::string track_picture(const std::string& source) override {
    // Uses find because operator[] would add an empty entry for an unknown source.
    auto it = track_pictures.find(source);
    return it == track_pictures.end() ? std::string() : it->second;
  }
  // Only logs the wait, so tests run at full speed.
  void pause(int ms) override { calls.push_back("pause " + std::to_string(ms)); }
};

}  // namespace lum::disc_test
