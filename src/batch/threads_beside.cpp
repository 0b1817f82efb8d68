/*
 * Runs one body on several threads and the caller's own, and brings the first exception from any
 * of them back to the caller once all have ended.
 */
#include "batch/threads_beside.h"

#include <pthread.h>
#include <signal.h>

#include <exception>
#include <mutex>
#include <system_error>

namespace bw::batch {

std::vector<std::thread> startThreadsBeside(int count, const std::function<void()>& body) {
    std::vector<std::thread> threads;
    if (count <= 0) return threads;
    // Room is made first, so that adding a thread never has to reallocate while others are already
    // running.
    threads.reserve(static_cast<std::size_t>(count));
    sigset_t all, before;
    sigfillset(&all);
    // A new thread inherits its creator's signal mask, so the caller blocks everything while
    // creating them and then restores its own.
    const bool masked = ::pthread_sigmask(SIG_SETMASK, &all, &before) == 0;
    for (int i = 0; i < count; ++i) {
        try {
            threads.emplace_back(body);
        } catch (const std::system_error&) {
            // The threads started so far, or the caller alone, do the work.
            break;
        }
    }
    if (masked) ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return threads;
}

void workOnThreads(int extra, const std::function<void()>& work) {
    std::mutex lock;
    std::exception_ptr failure;
    auto guarded = [&] {
        try {
            work();
        } catch (...) {
            const std::lock_guard<std::mutex> held(lock);
            if (!failure) failure = std::current_exception();
        }
    };
    std::vector<std::thread> threads = startThreadsBeside(extra, guarded);
    guarded();
    // Joined before rethrowing: the threads use this function's locals, and destroying a joinable
    // thread would end the program.
    for (std::thread& thread : threads) thread.join();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace bw::batch
