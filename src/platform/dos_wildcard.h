#pragma once
// DOS wildcards over file names, as an operator types them: `*` stands for
// any run of characters (none included), `?` for exactly one, and letters
// match without regard to case. As on DOS, a pattern ending in ".*" also takes
// a name without an extension ("*.*" is every name, "READ*.*" takes README).
#include <string_view>

namespace bw::platform {

bool matchesDosWildcard(std::string_view pattern, std::string_view name);

// Whether `text` holds a wildcard character at all.
bool hasDosWildcard(std::string_view text);

}  // namespace bw::platform
