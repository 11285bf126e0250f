#pragma once

#include <unistd.h>

#include <memory>

namespace engine {

// One T for this process, made at first use. A child made by fork() has none of its parent's
// threads: it leaves the parent's copy alone (its threads are not there to stop) and makes its own.
template <class T>
T& PerProcess() {
    static std::unique_ptr<T> instance;
    static pid_t owner = 0;
    if (!instance || owner != ::getpid()) {
        (void)instance.release();
        instance = std::make_unique<T>();
        owner = ::getpid();
    }
    return *instance;
}

}  // namespace engine
