#pragma once
// Data that several threads share, together with the lock that guards it:
// the data can be reached only through a Locked handle, which holds the lock
// for as long as it lives, so no access can forget to take it.
#include <condition_variable>
#include <mutex>
#include <utility>

namespace bw::platform {

template <class T>
class Guarded {
public:
    template <class... Args>
    explicit Guarded(Args&&... args) : value_(std::forward<Args>(args)...) {}
    Guarded(const Guarded&) = delete;
    Guarded& operator=(const Guarded&) = delete;

    class Locked {
    public:
        T& operator*() { return value_; }
        T* operator->() { return &value_; }
        // Lets the lock go while waiting for `ready` to become true of the data.
        template <class Ready>
        void wait(std::condition_variable& changed, Ready ready) {
            changed.wait(lock_, [&] { return ready(value_); });
        }

    private:
        friend class Guarded;
        Locked(std::mutex& mutex, T& value) : lock_(mutex), value_(value) {}
        std::unique_lock<std::mutex> lock_;
        T& value_;
    };

    Locked lock() { return Locked(mutex_, value_); }

private:
    std::mutex mutex_;
    T value_;
};

}  // namespace bw::platform
