/*
 * Takes lists apart into lines, kinds and names, and writes entries back in the same form. The
 * first characters of a line alone decide its kind, so the writers choose each line's lead with
 * care for how lineKind will read it. In memory a description is one string joined by separators;
 * on disk its further lines stand below the entry.
 */
#include "filelist/list_grammar.h"

#include "filelist/file_table.h"

namespace bw {

namespace {

constexpr char kSeparator = static_cast<char>(kLineSeparator);

// The text of a line after the first separator of `rest`, and `rest` moved past it.
std::string_view takeLine(std::string_view& rest) {
    // Without a separator the whole rest is the line. The rest is then empty, as it also is before
    // a last empty line, so a caller that must tell these apart looks for the separator first.
    const std::size_t end = rest.find(kSeparator);
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    return line;
}

void appendLine(std::string& out, std::string_view lead, std::string_view text) {
    out += lead;
    out += text;
    out += kListLineEnd;
}

// Every line behind the first separator of `description` as a continuation line.
void appendContinuations(std::string& out, std::string_view description) {
    // Text before the first separator is left to the caller. "one", "two" and an empty line,
    // joined, give two continuations: "two" and an empty one.
    std::size_t end = description.find(kSeparator);
    while (end != std::string_view::npos) {
        description.remove_prefix(end + 1);
        end = description.find(kSeparator);
        appendLine(out, kContinuationMark, description.substr(0, end));
    }
}

}  // namespace

LineKind lineKind(std::string_view line) {
    // An empty line counts as File too, with an empty name: callers that want a real file must
    // check for that.
    if (line.empty() || line[0] != ' ') return LineKind::File;
    if (line.size() >= 2 && line[1] == '>') return LineKind::Continuation;
    return LineKind::Comment;
}

FileLine splitFileLine(std::string_view line) {
    FileLine parts;
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) {
        parts.name = line;
        return parts;
    }
    parts.hasSpace = true;
    parts.name = line.substr(0, space);
    const std::string_view after = line.substr(space + 1);
    const std::size_t text = after.find_first_not_of(' ');
    parts.description = text == std::string_view::npos ? std::string_view{} : after.substr(text);
    return parts;
}

// Empty for comments, continuations and blank lines alike. One carriage return is dropped, so a
// line cut at its line feed alone will do.
std::string_view fileLineName(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (lineKind(line) != LineKind::File) return {};
    return splitFileLine(line).name;
}

std::string_view listText(std::string_view bytes) { return bytes.substr(0, bytes.find(kEndOfText)); }

bool ListLines::next(ListLine& line) {
    if (at_ >= text_.size()) return false;
    const std::size_t lineFeed = text_.find('\n', at_);
    line.begin = at_;
    // The end lies past the line feed, so begin and end cut out the line with its line end, and
    // each line starts where the one before ended.
    line.end = lineFeed == std::string_view::npos ? text_.size() : lineFeed + 1;
    std::string_view text = text_.substr(at_, (lineFeed == std::string_view::npos ? text_.size() : lineFeed) - at_);
    at_ = line.end;
    // Carriage returns alone behind the last line feed are no line: "A\r\n\r" gives just "A",
    // while "\r\n" gives an empty line.
    if (lineFeed == std::string_view::npos && text.find_first_not_of('\r') == std::string_view::npos) return false;
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    line.text = text;
    return true;
}

int countEntries(std::string_view bytes) {
    int entries = 0;
    ListLines lines(bytes);
    for (ListLine line; lines.next(line);) {
        // Continuations belong to the entry above them; blank lines and comments count as entries.
        if (lineKind(line.text) != LineKind::Continuation) ++entries;
    }
    return entries;
}

std::string formatNameColumn(std::string_view name) {
    std::string line(name);
    // A name that fills the column still needs one space, or its
    // description's first word would read back as part of the name.
    if (line.size() < kNameColumn)
        line.append(kNameColumn - line.size(), ' ');
    else
        line += ' ';
    return line;
}

void appendFileEntry(std::string& out, std::string_view name, std::string_view description) {
    appendLine(out, formatNameColumn(name), description.substr(0, description.find(kSeparator)));
    appendContinuations(out, description);
}

// Any text before the first separator is not written, as a blank entry's own line has no room for
// it.
void appendBlankEntry(std::string& out, std::string_view description) {
    appendLine(out, {}, {});
    appendContinuations(out, description);
}

void appendCommentEntry(std::string& out, std::string_view description, CommentLines further) {
    std::string_view rest = description;
    appendLine(out, " ", takeLine(rest));
    if (description.find(kSeparator) == std::string_view::npos) return;
    for (;;) {
        // Asked before takeLine moves the rest on: a description that ends in a separator still
        // gets its last, empty line written.
        const bool last = rest.find(kSeparator) == std::string_view::npos;
        const std::string_view line = takeLine(rest);
        // A line that starts with ">" would read back as a continuation
        // without its ">": it goes out as the continuation it came in as.
        const bool own = further == CommentLines::Own && (line.empty() || line[0] != '>');
        appendLine(out, own ? " " : kContinuationMark, line);
        if (last) return;
    }
}

std::optional<ListTail> listTailOf(std::string_view lastBytes) {
    // Only end bytes at the very end are skipped; one with other text behind it stays, unlike in
    // listText. The position counts from the start of `lastBytes`: "AB" and one end byte give 2,
    // and true for the missing line feed.
    const std::size_t last = lastBytes.find_last_not_of(kEndOfText);
    if (last == std::string_view::npos) return std::nullopt;
    return ListTail{last + 1, lastBytes[last] != '\n'};
}

}  // namespace bw
