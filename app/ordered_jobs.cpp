/*
 * Runs jobs on worker threads while the adding thread does all the writing. Add puts a task in
 * queue_ for the workers and its future in running_, whose order is the order of output however
 * the jobs finish. WriteFirst waits for the oldest future, writes its result and hands the buffer
 * back for reuse. The mutex guards what both sides touch: queue_, spare_buffers_ and stopping_.
 */
#include "ordered_jobs.h"

#include <algorithm>
#include <new>

#include "command_line_options.h"
#include "localized_text.h"
#include "text_markup.h"

namespace velunari {

OrderedJobs::OrderedJobs(MarkupOutput& output)
    : output_(output), threads_wanted_(std::clamp(std::thread::hardware_concurrency(), 2u, 16u)) {
  // Two jobs more than threads, so that workers have something queued while the oldest result is
  // written: an unknown processor count (0) gives 2 threads and a limit of 4.
  limit_ = threads_wanted_ + 2;
}

OrderedJobs::~OrderedJobs() {
  {
    // Set under the lock, or a worker between its check and its sleep could miss the wake-up and
    // never be joined.
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void OrderedJobs::Work() {
  for (;;) {
    Task task;
    JobResult result;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // An empty queue here means stopping; jobs still queued at that time are run first.
      if (queue_.empty()) return;
      task = std::move(queue_.front());
      queue_.pop_front();
      if (!spare_buffers_.empty()) {
        result.markup = std::move(spare_buffers_.back());
        spare_buffers_.pop_back();
      }
    }
    // A reused buffer still holds its old markup.
    result.markup.clear();
    try {
      task.job(result);
      task.done.set_value(std::move(result));
    } catch (...) {
      task.done.set_exception(std::current_exception());
    }
  }
}

bool OrderedJobs::Add(Job job) {
  if (running_.size() >= limit_) WriteFirst();
  // Tested after WriteFirst, which may just have failed.
  if (!written_) return false;
  Task task{std::move(job), {}};
  // The future is taken before the task moves to the queue, where a worker may claim it at once.
  running_.push_back(task.done.get_future());
  {
    const std::lock_guard lock(mutex_);
    queue_.push_back(std::move(task));
  }
  // Threads start as there is work for them: a short input needs one.
  if (threads_.size() < std::min(running_.size(), threads_wanted_)) {
    threads_.emplace_back(&OrderedJobs::Work, this);
  }
  wake_.notify_one();
  return true;
}

bool OrderedJobs::Finish() {
  while (!running_.empty()) WriteFirst();
  return written_;
}

bool OrderedJobs::WriteFirst() {
  JobResult result;
  try {
    // Blocks until the oldest job is done, and rethrows what it threw.
    result = running_.front().get();
  } catch (const std::bad_alloc&) {
    // A piece too large for the memory left.
    result.complaints.emplace_back(std::nullopt, InUserLanguage(command_line::kNoMemory));
  }
  running_.pop_front();
  if (written_) {  // nothing more after a failed write
    for (const auto& [line, complaint] : result.complaints) Complain(complaint, line);
    complained_ = complained_ || !result.complaints.empty();
    written_ = output_.Write(result.markup);
  }
  const std::lock_guard lock(mutex_);
  spare_buffers_.push_back(std::move(result.markup));
  return written_;
}

}  // namespace velunari
