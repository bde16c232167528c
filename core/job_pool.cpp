#include "core/job_pool.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace lum {

JobPool::JobPool(IToolRunner& runner, int jobs) : runner_(runner) {
  if (jobs > 1 && QCoreApplication::instance()) {
    for (int i = 0; i < jobs; ++i) {
      std::unique_ptr<IToolRunner> worker = runner.make_worker_runner();
      if (!worker) {
        slots_.clear();
        break;
      }
      slots_.push_back(Slot{std::move(worker), {}, false});
    }
  }
  // The runner's own stop has ended its tool; the workers' are ended here.
  runner_.set_stop_listener([this] { stop_workers(); });
}

JobPool::~JobPool() {
  runner_.set_stop_listener({});
  if (running_ > 0) stop_running_jobs();
  // A worker posts its end before it finishes; what it posted is dropped
  // with the receiver.
  for (Slot& s : slots_)
    if (s.thread.joinable()) s.thread.join();
}

int JobPool::size() const { return slots_.empty() ? 1 : static_cast<int>(slots_.size()); }

void JobPool::start(Job job, std::function<void(int)> progress, std::function<void()> ended) {
  if (slots_.empty()) {
    runner_.set_progress_listener(std::move(progress));
    ++running_;
    job(runner_, 0);
    --running_;
    runner_.set_progress_listener({});
    if (ended) ended();
    return;
  }
  while (full()) wait_for_any();
  const int free = free_slot();
  Slot& slot = slots_[static_cast<size_t>(free)];
  slot.busy = true;
  ++running_;
  IToolRunner& worker = *slot.runner;
  worker.clear_stop();
  worker.set_progress_listener([this, progress](int percent) {
    if (progress) post([progress, percent] { progress(percent); });
  });
  slot.thread = std::thread([this, &worker, free, job = std::move(job), ended = std::move(ended)] {
    job(worker, free);
    post([this, free, ended] { end_job(free, ended); });
  });
}

int JobPool::free_slot() const {
  int free = 0;
  while (free < static_cast<int>(slots_.size()) && slots_[static_cast<size_t>(free)].busy) ++free;
  return free;
}

void JobPool::end_job(int slot, const std::function<void()>& ended) {
  Slot& s = slots_[static_cast<size_t>(slot)];
  s.thread.join();  // it has nothing left to do but return
  s.busy = false;
  --running_;
  ++ended_;
  if (ended) ended();
  if (waiting_) waiting_->quit();
}

void JobPool::post(std::function<void()> f) {
  if (slots_.empty()) {
    f();
    return;
  }
  QMetaObject::invokeMethod(&receiver_, std::move(f), Qt::QueuedConnection);
}

void JobPool::wait_for_any() {
  if (running_ == 0 || slots_.empty()) return;
  const long long before = ended_;
  QEventLoop loop;
  QEventLoop* outer = waiting_;
  waiting_ = &loop;
  loop.exec();
  waiting_ = outer;
  if (ended_ != before) return;
  // Only the program's quitting ends the loop otherwise, and from then on
  // every event loop returns at once: the work is stopped, as 停止 does, and
  // its end awaited here, so that the command winds down instead of spinning.
  runner_.request_stop();
  while (ended_ == before) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void JobPool::wait_for_all() {
  while (running_ > 0 && !slots_.empty()) wait_for_any();
}

void JobPool::stop_workers() {
  // request_stop also marks the worker's job as stopped.
  for (Slot& s : slots_)
    if (s.busy) s.runner->request_stop();
}

void JobPool::stop_running_jobs() {
  stop_workers();
  // Run inline, the one job's tool is the command's runner's.
  if (slots_.empty() && running_ > 0) runner_.stop_running_tool();
}

}  // namespace lum
