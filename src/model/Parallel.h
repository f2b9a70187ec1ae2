#pragma once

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

// Runs task(i, worker) for every i below count on `workers` threads (worker 0 is the calling
// thread), each thread taking the next task when it is done with one.
inline void runParallel(int count, int workers, const std::function<void(int, int)>& task)
{
    std::atomic<int> next{0};
    auto work = [&](int worker) {
        for (int i = next++; i < count; i = next++)
            task(i, worker);
    };
    std::vector<std::thread> threads;
    for (int w = 1; w < workers; ++w)
        threads.emplace_back(work, w);
    work(0);
    for (std::thread& t : threads)
        t.join();
}
