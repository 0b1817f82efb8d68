#pragma once
#include <cstdint>
#include <ctime>

namespace bw::platform {

std::time_t currentTime();

// Milliseconds of a clock that never steps back (for spacing out progress).
std::int64_t monotonicMilliseconds();

struct LocalDate { int year; int month; int day; };
LocalDate localDateOf(std::time_t t);

}  // namespace bw::platform
