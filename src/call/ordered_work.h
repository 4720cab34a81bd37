#ifndef ARRAYCNV_CALL_ORDERED_WORK_H
#define ARRAYCNV_CALL_ORDERED_WORK_H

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
    std::mutex mutex;
    std::condition_variable changed;
    std::map<std::size_t, Result> finished;
    std::size_t next = 0, toEmit = 0, end = count;
    std::exception_ptr failure;
    const auto fail = [&](std::size_t index) {
        std::lock_guard lock(mutex);
        if (index < end) {
            end = index;
            failure = std::current_exception();
        }
        changed.notify_all();
    };
    const auto worker = [&] {
        for (;;) {
            std::size_t index;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return next >= end || next < toEmit + 2 * wanted; });
                if (next >= end) return;
                index = next++;
            }
            try {
                Result result = work(index);
                std::lock_guard lock(mutex);
                finished.emplace(index, std::move(result));
                changed.notify_all();
            } catch (...) {
                return fail(index);
            }
        }
    };
    std::vector<std::thread> workers;
    try {
        while (workers.size() < wanted) workers.emplace_back(worker);
    } catch (const std::system_error&) {
        if (workers.empty()) return serial();
    }
    for (;;) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return toEmit >= end || finished.count(toEmit) != 0; });
        if (toEmit >= end) break;
        Result result = std::move(finished.at(toEmit));
        finished.erase(toEmit);
        lock.unlock();
        try {
            emit(toEmit, result);
        } catch (...) {
            fail(0);
            break;
        }
        lock.lock();
        ++toEmit;
        changed.notify_all();
    }
    for (std::thread& thread : workers) thread.join();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace arraycnv

#endif
