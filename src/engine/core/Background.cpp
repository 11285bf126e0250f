/*
 * Runs posted work on one thread, which the first Post starts and which lives as long as the
 * per-process Worker. One mutex guards the queue and both flags; wake_ tells the thread of work or
 * of the end, and idle_ tells waiters that nothing is left.
 */
#include "engine/core/Background.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/core/PerProcess.h"

namespace engine::Background {
namespace {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif

class Worker {
public:
    ~Worker() {
        {
            std::unique_lock lock(mutex_);
            // Work already given is finished before stopping. The lock must be released before the
            // join, as Run needs it to leave.
            idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    void Post(std::function<void()> work) {
        if (!kThreads) {
            work();
            return;
        }
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(work));
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        wake_.notify_one();
    }

    void Wait() {
        std::unique_lock lock(mutex_);
        // The piece being run has already left the queue, so busy_ must be asked too.
        idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
    }

private:
    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
            if (queue_.empty()) return;
            std::function<void()> work = std::move(queue_.front());
            queue_.pop_front();
            busy_ = true;
            lock.unlock();
            work();
            // Frees what the work captured outside the lock and before Wait can return.
            work = nullptr;
            lock.lock();
            busy_ = false;
            if (queue_.empty()) idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::function<void()>> queue_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_;
};

Worker& Shared() { return PerProcess<Worker>(); }

}  // namespace

void Post(std::function<void()> work) { Shared().Post(std::move(work)); }

void Wait() { Shared().Wait(); }

}  // namespace engine::Background
