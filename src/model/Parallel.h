#pragma once

// Work side by side on a few threads. The system may refuse a thread (its limit of threads or
// processes reached, no memory for a stack): the work then goes on with the threads it could
// start, at least the calling one, and nothing is left undone.

#include "model/Result.h"

#include <QString>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

// The threads that side-by-side work uses: this one and up to three more.
inline int parallelWorkers()
{
    return int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
}

// Starts work on a new thread. When the system refuses one, returns its reason instead and work
// is not run. Every thread of orvane_core starts here.
Result<std::thread, QString> startThread(std::function<void()> work);

// For tests: while one lives, every startThread in the process is refused as the system refuses
// a thread past its limit.
class ThreadStartsRefused {
public:
    ThreadStartsRefused();
    ~ThreadStartsRefused();
    ThreadStartsRefused(const ThreadStartsRefused&) = delete;
    ThreadStartsRefused& operator=(const ThreadStartsRefused&) = delete;
};

// Runs task(i, worker) for every i below count on up to `workers` threads (worker 0 is the
// calling thread), each thread taking the next task when it is done with one. A worker whose
// thread could not be started takes no task; the others do its share.
inline void runParallel(int count, int workers, const std::function<void(int, int)>& task)
{
    std::atomic<int> next{0};
    auto work = [&](int worker) {
        for (int i = next++; i < count; i = next++)
            task(i, worker);
    };
    std::vector<std::thread> threads;
    for (int w = 1; w < std::min(workers, count); ++w) {
        auto started = startThread([&work, w] { work(w); });
        if (!started)
            break; // the system gives no more: go on with the threads it gave
        threads.push_back(std::move(*started));
    }
    work(0);
    for (std::thread& t : threads)
        t.join();
}

// Runs aside on a thread of its own while here runs on the calling thread, and returns once
// both have ended. When no thread can be started, both run on the calling thread, here first.
inline void runBeside(const std::function<void()>& here, const std::function<void()>& aside)
{
    auto started = startThread(aside);
    here();
    if (started)
        started->join();
    else
        aside();
}
