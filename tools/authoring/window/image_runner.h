#pragma once
// Runs one image job on a thread of its own, so the window stays alive and
// its cancel button works; progress and the end come back as signals.
#include <QObject>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>

#include "model/disc_image.h"

namespace lumauth {

using ImageJob = std::function<ImageResult(const ImageRun&)>;

class ImageRunner : public QObject {
  Q_OBJECT
 public:
  explicit ImageRunner(QObject* parent = nullptr);
  ~ImageRunner() override;
  bool running() const { return thread_ != nullptr; }
  // `run.progress` and `run.cancel` are set here.
  void start(ImageJob job, ImageRun run);
  void cancel() { cancel_ = true; }

 signals:
  void progressed(double fraction, const QString& what);
  // `message`: why it failed, or what to know of the image made (may be empty);
  // `played`: the player's check of the image, a line a step.
  void finished(bool ok, bool cancelled, const QString& message, const QStringList& played);

 private:
  std::atomic<bool> cancel_{false};
  QThread* thread_ = nullptr;
};

}  // namespace lumauth
