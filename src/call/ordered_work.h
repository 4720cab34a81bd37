#ifndef ARRAYCNV_CALL_ORDERED_WORK_H
#define ARRAYCNV_CALL_ORDERED_WORK_H

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace arraycnv {

// Work items done side by side, their results handed on in index order (RunInOrder).
template <typename Result>
class OrderedWork {
public:
    using Work = std::function<Result(std::size_t)>;
    using Emit = std::function<void(std::size_t, Result&)>;

    OrderedWork(std::size_t count, std::size_t workers, const Work& work, const Emit& emit)
        : end_(count), window_(2 * workers), work_(work), emit_(emit) {}

    // Takes items in order until none is left (or the run failed); waits while the window of
    // results not yet emitted is full.
    void workOn() {
        for (;;) {
            std::size_t index;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return next_ >= end_ || next_ < toEmit_ + window_; });
                if (next_ >= end_) return;
                index = next_++;
            }
            try {
                Result result = work_(index);
                std::lock_guard lock(mutex_);
                finished_.emplace(index, std::move(result));
                changed_.notify_all();
            } catch (...) {
                return fail(index);
            }
        }
    }

    // Emits each result once it and every earlier one are there, until the end (or the first
    // failed item).
    void emitInOrder() {
        for (;;) {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return toEmit_ >= end_ || finished_.count(toEmit_) != 0; });
            if (toEmit_ >= end_) return;
            Result result = std::move(finished_.at(toEmit_));
            finished_.erase(toEmit_);
            lock.unlock();
            try {
                emit_(toEmit_, result);
            } catch (...) {
                return fail(0);
            }
            lock.lock();
            ++toEmit_;
            changed_.notify_all();
        }
    }

    // Rethrows the failure that ended the run, if any.
    void rethrow() const {
        if (failure_) std::rethrow_exception(failure_);
    }

private:
    // Ends the run at index (keeping the earliest failure), with the exception in flight.
    void fail(std::size_t index) {
        std::lock_guard lock(mutex_);
        if (index < end_) {
            end_ = index;
            failure_ = std::current_exception();
        }
        changed_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::size_t, Result> finished_;
    std::size_t next_ = 0, toEmit_ = 0, end_;
    const std::size_t window_;
    const Work& work_;
    const Emit& emit_;
    std::exception_ptr failure_;
};

// Runs work(i) for every i in [0, count) on up to `threads` workers and hands each result to
// emit(i, result) in this thread, in index order, as soon as it and every earlier one are
// done; at most 2 x threads results wait, so memory is bounded per worker. An exception out
// of work(i) or emit ends the run once every earlier result was emitted, and is rethrown.
// With one thread (or when the system gives none), everything runs here, in order.
template <typename Result>
void RunInOrder(std::size_t count, int threads, const std::function<Result(std::size_t)>& work,
                const std::function<void(std::size_t, Result&)>& emit) {
    const std::size_t wanted = threads < 1 ? 1 : std::min<std::size_t>(threads, count);
    const auto serial = [&] {
        for (std::size_t i = 0; i < count; ++i) {
            Result result = work(i);
            emit(i, result);
        }
    };
    if (wanted <= 1) return serial();
    OrderedWork<Result> run(count, wanted, work, emit);
    std::vector<std::thread> workers;
    try {
        while (workers.size() < wanted) workers.emplace_back([&run] { run.workOn(); });
    } catch (const std::system_error&) {
        if (workers.empty()) return serial();
    }
    run.emitInOrder();
    for (std::thread& thread : workers) thread.join();
    run.rethrow();
}

}  // namespace arraycnv

#endif
