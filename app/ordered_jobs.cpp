#include "ordered_jobs.h"

#include <algorithm>
#include <new>
#include <system_error>

#include "no_memory_message.h"

namespace velunari {

OrderedJobs::OrderedJobs(MarkupOutput& output)
    : output_(output), threads_wanted_(std::clamp(std::thread::hardware_concurrency(), 2u, 16u)) {
  slots_.resize(threads_wanted_ + 2);
  threads_.reserve(threads_wanted_);
}

OrderedJobs::~OrderedJobs() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  work_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void OrderedJobs::StartThread() {
  try {
    threads_.emplace_back(&OrderedJobs::Work, this);
  } catch (const std::system_error&) {
    threads_wanted_ = threads_.size();
  } catch (const std::bad_alloc&) {
    threads_wanted_ = threads_.size();
  }
}

void OrderedJobs::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    work_.wait(lock, [this] { return stopping_ || started_ < added_; });
    if (started_ == added_) return;
    Slot& slot = SlotOf(started_++);
    lock.unlock();
    Run(slot);
    lock.lock();
    slot.done = true;
    if (writer_waits_) WakeWriter();
    done_.notify_one();
  }
}

void OrderedJobs::Run(Slot& slot) {
  try {
    slot.job(slot.result);
  } catch (...) {
    slot.failed = true;
    return;  // kept to be run again
  }
  slot.job = nullptr;  // what it holds goes now (a long line's markup)
}

bool OrderedJobs::Add(Job job) {
  if (added_ - written_ == slots_.size()) WriteFirst();
  if (!writing_) return false;
  // The slot after the last job is free: its result has been written.
  Slot& slot = SlotOf(added_);
  slot.job = std::move(job);
  slot.result.Clear();
  slot.done = false;
  slot.failed = false;
  if (threads_.size() < std::min<std::uint64_t>(added_ - written_ + 1, threads_wanted_)) {
    StartThread();
  }
  if (threads_.empty()) {
    Run(slot);
    slot.done = true;
    ++started_;
    ++added_;
    return true;
  }
  {
    const std::lock_guard lock(mutex_);
    ++added_;
  }
  work_.notify_one();
  return true;
}

bool OrderedJobs::FirstDone() {
  const std::lock_guard lock(mutex_);
  writer_waits_ = !SlotOf(written_).done;
  return !writer_waits_;
}

void OrderedJobs::WakeWriter() {
  input_wait_.Wake();
  writer_waits_ = false;
}

bool OrderedJobs::WriteUntilReadable(int fd) {
  // Without a wait that a job can end, every job is written before the
  // input is read on.
  while (writing_ && written_ < added_) {
    if (!input_wait_.waits() || FirstDone()) {
      WriteFirst();
      continue;
    }
    const InputWait::Ended ended = input_wait_.Until(fd);
    if (ended == InputWait::Ended::kReadable) break;
    if (ended == InputWait::Ended::kFailed) return Finish();
  }
  const std::lock_guard lock(mutex_);
  writer_waits_ = false;
  return writing_;
}

bool OrderedJobs::Finish() {
  while (writing_ && written_ < added_) WriteFirst();
  return writing_;
}

bool OrderedJobs::Reserve(const std::vector<std::size_t>& sizes) {
  try {
    for (std::size_t job = 0; job < std::min(sizes.size(), slots_.size()); ++job) {
      std::size_t largest = 0;
      for (std::size_t i = job; i < sizes.size(); i += slots_.size()) {
        largest = std::max(largest, sizes[i]);
      }
      std::string& buffer = SlotOf(added_ + job).result.markup;
      // Given up first, so that the larger one takes no more than it needs.
      if (buffer.capacity() < largest) std::string().swap(buffer);
      buffer.reserve(largest);
    }
    return true;
  } catch (const std::exception&) {
    for (Slot& slot : slots_) std::string().swap(slot.result.markup);
    return false;
  }
}

bool OrderedJobs::WriteFirst() {
  Slot& slot = SlotOf(written_);
  {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&slot] { return slot.done; });
  }
  ++written_;
  if (!writing_) return false;
  if (slot.failed) {
    // Once more, here, where what it lacked may be had: this thread
    // measured a long line, with its own converter for Shift_JIS.
    slot.failed = false;
    slot.result.Clear();
    Run(slot);
  }
  if (slot.failed) {
    slot.job = nullptr;
    SayNoMemory();
    out_of_memory_ = true;
    writing_ = false;
    return false;
  }
  for (const auto& [line, complaint] : slot.result.complaints) {
    SayOrNoMemory(complaint, line ? std::optional(lines_ + *line) : std::nullopt);
  }
  lines_ += slot.result.lines;
  complained_ = complained_ || !slot.result.complaints.empty();
  writing_ = output_.Write(slot.result.markup);
  return writing_;
}

}  // namespace velunari
