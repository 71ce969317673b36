#pragma once

#include <QString>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "markup_output.h"

namespace velunari {

// What a job made: markup to write, and what to say about the texts that
// gave none (with their line numbers, if any).
struct JobResult {
  std::string markup;
  std::vector<std::pair<std::optional<std::uint64_t>, QString>> complaints;
};

// Jobs run on a few threads and their results written in the order the
// jobs were added, as each is done: markup to the output, complaints to
// standard error. Memory holds the results of the jobs under way, never
// more; their buffers are used again, so that the threads neither map nor
// unmap memory as they go.
class OrderedJobs {
 public:
  // A job appends its markup to result.markup, which it is given empty.
  using Job = std::function<void(JobResult& result)>;

  explicit OrderedJobs(MarkupOutput& output);
  ~OrderedJobs();
  OrderedJobs(const OrderedJobs&) = delete;
  OrderedJobs& operator=(const OrderedJobs&) = delete;

  // False once a write has failed: no more jobs are taken.
  bool Add(Job job);
  // Waits for every job and writes its result; false when a write failed.
  bool Finish();
  // Whether any job complained.
  bool complained() const { return complained_; }

 private:
  struct Task {
    Job job;
    std::promise<JobResult> done;
  };

  void Work();
  bool WriteFirst();

  MarkupOutput& output_;
  std::size_t threads_wanted_;
  std::size_t limit_;
  std::deque<std::future<JobResult>> running_;
  bool complained_ = false;
  bool written_ = true;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Task> queue_;
  std::vector<std::string> spare_buffers_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace velunari
