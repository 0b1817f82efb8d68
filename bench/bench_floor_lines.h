#pragma once
// How a floor program reads a list: in pieces, each line (without its line
// feed) handed on as it is found, a line cut by a piece's end put together.
#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

namespace bench {

// Reads `fd` to its end through `buffer`; `rest` is scratch kept by the caller.
template <typename Line>
void forEachLine(int fd, std::vector<char>& buffer, std::string& rest, Line line) {
    rest.clear();
    ssize_t n;
    while ((n = ::read(fd, buffer.data(), buffer.size())) > 0) {
        std::string_view piece(buffer.data(), static_cast<std::size_t>(n));
        for (std::size_t lf; (lf = piece.find('\n')) != std::string_view::npos; piece.remove_prefix(lf + 1)) {
            if (rest.empty()) {
                line(piece.substr(0, lf));
            } else {
                rest.append(piece.substr(0, lf));
                line(std::string_view(rest));
                rest.clear();
            }
        }
        rest.append(piece);
    }
    if (!rest.empty()) line(std::string_view(rest));
}

}  // namespace bench
