#pragma once
// Entries added to a list without rewriting what it holds: the new lines go
// where the list's text ends, and every byte the list had stays as it was.
#include <string>
#include <string_view>

namespace bw {

// `listBytes` with `lines` (whole entries, each line ended) put behind its
// last entry: before a byte 0x1A that ends the text (it stays, with all
// that follows it), and after a line end given to a last line that had none.
std::string listWithLinesAppended(std::string_view listBytes, std::string_view lines);

}  // namespace bw
