#pragma once
#include <ctime>

namespace bw::platform {

std::time_t currentTime();

struct LocalDate { int year; int month; int day; };
LocalDate localDateOf(std::time_t t);

}  // namespace bw::platform
