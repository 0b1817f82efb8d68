/*
 * Wraps the system's wall clock, monotonic clock and local calendar conversion.
 */
#include "platform/clock.h"

namespace bw::platform {

std::time_t currentTime() { return std::time(nullptr); }

std::int64_t monotonicMilliseconds() {
    struct timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

LocalDate localDateOf(std::time_t t) {
    struct tm local{};
    // A time whose year does not fit struct tm yields 1 January 1980.
    if (::localtime_r(&t, &local) == nullptr) return {1980, 1, 1};
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace bw::platform
