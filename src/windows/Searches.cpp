// SPDX-License-Identifier: MIT
#include "windows/Searches.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QApplication>

#include "windows/Form1.h"

namespace veltrix {

// Runs queued searches one at a time on a worker thread. Ask and the hint calls change queue_ and
// hints_ under lock_; Work takes a job, searches with the lock released and posts Finish to this
// object's thread, which hands the answer to the game. waited_ is touched on the window's thread
// alone and so needs no lock. worker_ is declared last, so the fields Work uses exist before it
// starts.
DesktopSearches::DesktopSearches(Form1& form) : form_(form), worker_([this] { Work(); }) {}

DesktopSearches::~DesktopSearches() {
  {
    const std::lock_guard<std::mutex> hold(lock_);
    stop_ = true;
  }
  wake_.notify_all();
  worker_.join();
  // Answers still posted are dropped with this object, so Finish can't restore the cursor for
  // them.
  if (waited_ > 0) QApplication::restoreOverrideCursor();
}

void DesktopSearches::Ask(const SearchJob& job) {
  {
    const std::lock_guard<std::mutex> hold(lock_);
    if (job.purpose == SearchJob::kEditor)
      std::erase_if(queue_, [](const SearchJob& j) { return j.purpose == SearchJob::kEditor; });
    if (job.purpose == SearchJob::kWaited)
      queue_.push_front(job);
    else
      queue_.push_back(job);
  }
  // Two waited jobs take the count from 0 to 2 but set one cursor; Finish restores it when the
  // count is back at 0.
  if (job.purpose == SearchJob::kWaited && waited_++ == 0) QApplication::setOverrideCursor(Qt::BusyCursor);
  wake_.notify_all();
}

void DesktopSearches::HintStarted() {
  // No wake here: a higher count can only keep the worker waiting.
  const std::lock_guard<std::mutex> hold(lock_);
  ++hints_;
}

void DesktopSearches::HintEnded() {
  {
    const std::lock_guard<std::mutex> hold(lock_);
    --hints_;
  }
  wake_.notify_all();
}

void DesktopSearches::Work() {
  // Below the hint's threads and the window's: where the cores are busy, a
  // search already running leaves them the time first.
  ::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), 10);
  for (;;) {
    SearchJob job;
    {
      std::unique_lock<std::mutex> hold(lock_);
      wake_.wait(hold, [this] { return stop_ || (!queue_.empty() && hints_ == 0); });
      if (stop_) return;
      job = queue_.front();
      queue_.pop_front();
    }
    const SearchAnswer answer = RunSearch(job);
    QMetaObject::invokeMethod(
        this, [this, job, answer] { Finish(job, answer); }, Qt::QueuedConnection);
  }
}

void DesktopSearches::Finish(const SearchJob& job, const SearchAnswer& answer) {
  if (job.purpose == SearchJob::kWaited && --waited_ == 0) QApplication::restoreOverrideCursor();
  form_.game().SearchDone(job, answer);
}

}  // namespace veltrix
