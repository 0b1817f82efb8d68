#pragma once
// The one place that knows how FILES.BBS is written down: which kind a line
// is, the name a file line gives its entry, the " >" of continuation lines,
// the byte that ends the text, how an entry is written, and what the end of a
// list looks like to a program that appends to it. The loader, the writer,
// copy and move, the check and whatever else reads or writes a list ask here.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text_end.h"

namespace bw {

using platform::kEndOfText;

// CR LF ends every line the program writes.
constexpr std::string_view kListLineEnd = "\r\n";
// A continuation line starts with these two bytes; its text follows them.
constexpr std::string_view kContinuationMark = " >";
// A file's description starts in this column (0-based) of its first line.
constexpr std::size_t kNameColumn = 14;

enum class LineKind { File, Continuation, Comment };

// The kind of a line (without its line end). An empty line is a file line
// with an empty name.
LineKind lineKind(std::string_view line);

struct FileLine {
    std::string_view name;         // the text before the first space
    std::string_view description;  // after it, leading spaces removed
    bool hasSpace = false;         // without one, the entry gets the noDescription text
};
// A file line taken apart (the caller knows it is one).
FileLine splitFileLine(std::string_view line);

// The name a line gives its entry: that of a file line, none for a comment
// or continuation line. A trailing CR is no part of it.
std::string_view fileLineName(std::string_view line);

// The part of a list's bytes that is its text: everything before the end byte.
std::string_view listText(std::string_view bytes);

// One line of a list's text: its text without the line end (LF and a CR
// before it), and where it stands in the bytes (end is past its LF).
struct ListLine {
    std::string_view text;
    std::size_t begin = 0;
    std::size_t end = 0;
};

// The lines of a list held in memory, up to its end byte. A last line
// without a LF counts when it holds anything.
class ListLines {
public:
    explicit ListLines(std::string_view bytes) : text_(listText(bytes)) {}
    bool next(ListLine& line);

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

// How many entries a load makes of a list's bytes (the table's capacity
// aside): one for every line that is not a continuation line.
int countEntries(std::string_view bytes);

// The first line of an entry as the writer makes it: the name padded to the
// description's column, or followed by one space when it fills the column.
std::string formatNameColumn(std::string_view name);

// The lines of a file entry, each ending in CR LF: the name column with the
// description's first line, then every further line (the text behind each
// separator 0xA7, so a trailing separator gives an empty last line) as a
// continuation line.
void appendFileEntry(std::string& out, std::string_view name, std::string_view description);
// A file entry whose first line is an empty line (the blank entry).
void appendBlankEntry(std::string& out, std::string_view description);
// How a comment's further lines go out.
enum class CommentLines {
    Own,       // each a comment line of its own (one starting with ">" stays a continuation)
    Continued  // each a continuation line, so the next load puts them back into this comment
};
// The lines of a comment entry: a space and its first line, then its further lines.
void appendCommentEntry(std::string& out, std::string_view description, CommentLines further);

// What the end of a list means to a program that appends an entry to it:
// end bytes there end the text, so an entry behind them would never be read,
// and a last line without its line end would swallow the entry's first line.
struct ListTail {
    std::size_t keep = 0;      // bytes of `lastBytes` before the trailing end bytes
    bool needsLineEnd = false; // the text does not end with a line end
};
// The tail of a list whose last bytes are `lastBytes`; nullopt when they are
// all end bytes (the tail lies further back; also for no bytes at all).
std::optional<ListTail> listTailOf(std::string_view lastBytes);

}  // namespace bw
