#pragma once

#include <QString>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "markup_output.h"
#include "standard_streams.h"

namespace velunari {

// What a job made: markup to write, and what to say about the texts that
// gave none, with their line numbers, if any: a job's texts are `lines`
// lines of the input, numbered from 1 in them, and said with the numbers
// they have in the whole input.
struct JobResult {
  std::string markup;
  std::vector<std::pair<std::optional<std::uint64_t>, QString>> complaints;
  std::uint64_t lines = 0;

  // Empty again, its buffer kept.
  void Clear() {
    markup.clear();
    complaints.clear();
    lines = 0;
  }
};

// Jobs run on a few threads and their results written in the order the
// jobs were added, as each is done: markup to the output, complaints to
// standard error. Memory holds the results of the jobs under way, never
// more; they are made in a ring of slots kept from the start, whose
// buffers are used again, so that the threads neither map nor unmap memory
// as they go, and handing a job over takes none.
//
// Threads start as there is work for them. Where one cannot be started (a
// process limit, no memory left for its stack), the work goes on on those
// there are, or on the calling thread when there are none.
class OrderedJobs {
 public:
  // A job appends its markup to result.markup, which it is given empty.
  // A job that throws (no memory even for its complaint) is run again on
  // the calling thread in its turn; throwing again, it ends the writing in
  // its place with the message that memory ran out.
  using Job = std::function<void(JobResult& result)>;

  // Throws std::bad_alloc when there is no memory for the slots.
  explicit OrderedJobs(MarkupOutput& output);
  ~OrderedJobs();
  OrderedJobs(const OrderedJobs&) = delete;
  OrderedJobs& operator=(const OrderedJobs&) = delete;

  // False once the writing has ended (a failed write, or a failed job): no
  // more jobs are taken.
  bool Add(Job job);
  // Writes the results as the jobs finish, until every one is written or
  // fd has something to read (or its end), whichever comes first. False
  // once the writing has ended.
  bool WriteUntilReadable(int fd);
  // Waits for every job and writes its result; false once the writing has
  // ended.
  bool Finish();
  // Makes room for the results of the jobs added next, sizes[i] bytes for
  // the i-th, so that making them takes no more memory; with every job
  // written (after Finish). False, with the buffers given back, when the
  // memory is not there.
  bool Reserve(const std::vector<std::size_t>& sizes);
  // Whether any job complained.
  bool complained() const { return complained_; }
  // Whether the writing ended because a job found no memory (said then).
  bool out_of_memory() const { return out_of_memory_; }

 private:
  struct Slot {
    Job job;
    JobResult result;
    bool done = false;
    bool failed = false;
  };

  void StartThread();
  void Work();
  static void Run(Slot& slot);
  Slot& SlotOf(std::uint64_t job) { return slots_[job % slots_.size()]; }
  // Waits for the first job not yet written and writes its result.
  bool WriteFirst();
  // Whether the first job not yet written is done.
  bool FirstDone();
  // Wakes the writer from its wait on the input.
  void WakeWriter();

  MarkupOutput& output_;
  std::size_t threads_wanted_;
  std::vector<Slot> slots_;
  std::uint64_t written_ = 0;  // jobs written, by the calling thread
  std::uint64_t lines_ = 0;    // lines of input they were
  bool writing_ = true;
  bool complained_ = false;
  bool out_of_memory_ = false;
  InputWait input_wait_;  // woken when a job is done while the writer waits

  std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable done_;
  std::uint64_t added_ = 0;
  std::uint64_t started_ = 0;
  bool writer_waits_ = false;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace velunari
