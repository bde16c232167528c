/*
 * Runs one image job at a time on a worker thread; a non-null thread_ marks a job in progress, and
 * destruction cancels it and waits for its end.
 */
#include "image_runner.h"

namespace lumauth {

ImageRunner::ImageRunner(QObject* parent) : QObject(parent) {}

ImageRunner::~ImageRunner() {
  if (thread_) {
    cancel_ = true;
    thread_->wait();
  }
}

void ImageRunner::start(ImageJob job, ImageRun run) {
  if (thread_) return;
  cancel_ = false;
  run.cancel = &cancel_;
  run.progress = [this](double f, const std::string& what) {
    emit progressed(f, QString::fromStdString(what));
  };
  auto result = std::make_shared<ImageResult>();
  thread_ = QThread::create([job = std::move(job), run = std::move(run), result] { *result = job(run); });
  // Runs on this object's thread once the job has ended. thread_ is cleared before finished is
  // emitted, so a receiver can start the next job.
  connect(thread_, &QThread::finished, this, [this, result] {
    thread_->deleteLater();
    thread_ = nullptr;
    QStringList played;
    for (const std::string& step : result->played) played << QString::fromStdString(step);
    emit finished(result->ok, result->cancelled, QString::fromStdString(result->ok ? result->notice : result->error),
                  played);
  });
  thread_->start();
}

}  // namespace lumauth
