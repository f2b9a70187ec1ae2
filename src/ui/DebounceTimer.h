#pragma once

#include <chrono>
#include <functional>
#include <memory>

// A cancellable one-shot delay on the main thread, measured on a monotonic clock. At most one
// delay is pending: starting a new one cancels the previous. Tests replace it with a manual
// clock.
class DebounceTimer {
public:
    virtual ~DebounceTimer() = default;
    // Runs fire after delay unless cancelled or replaced first.
    virtual void start(std::chrono::milliseconds delay, std::function<void()> fire) = 0;
    virtual void cancel() = 0;
    virtual bool isPending() const = 0;
};

// The real timer (a precise single-shot QTimer).
std::unique_ptr<DebounceTimer> makeDebounceTimer();
