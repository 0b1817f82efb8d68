#pragma once

namespace bw {

// The version shown in the banner and on the main screen; CP437 (0xE1 is the
// German sharp s, which the BBS world uses for "beta").
inline constexpr char kVersionText[] = "0.25\xE1";

}  // namespace bw
