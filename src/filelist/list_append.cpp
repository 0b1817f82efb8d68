#include "filelist/list_append.h"

#include "filelist/list_grammar.h"

namespace bw {

std::string listWithLinesAppended(std::string_view listBytes, std::string_view lines) {
    const std::string_view text = listText(listBytes);
    std::string out;
    out.reserve(listBytes.size() + lines.size() + kListLineEnd.size());
    out.append(text);
    // A last line without its end would run on into the first new one.
    if (!text.empty() && text.back() != '\n') out += text.back() == '\r' ? kListLineEnd.substr(1) : kListLineEnd;
    out.append(lines);
    // The end byte stays, and whatever the list keeps behind it.
    out.append(listBytes.substr(text.size()));
    return out;
}

}  // namespace bw
