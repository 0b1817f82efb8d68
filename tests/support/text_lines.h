#pragma once
// Small text helpers the tests share.
#include <string>
#include <vector>

namespace bw::test {

inline bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The lines joined the way the BBS keeps its text files: each ends in CR LF.
inline std::string crlf(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}

}  // namespace bw::test
