#pragma once
// The help compiler: readable help sources (UTF-8) into BRINDLEW.HLP.
//
// Source form, one or more topics per file:
//
//   @# a comment line, never compiled
//   @topic 20           starts topic 20 (-32768 to 32767)
//   Any other line      one line of help text
//   @page               ends a page; the viewer waits for a key there
//   @@text              a text line that begins with "@" ("@text")
//
// Blank lines before the first @topic are ignored; inside a topic every line,
// blank ones too, is a text line. A topic ends where the next @topic or the
// file begins or ends. Text is converted to code page 437; a character that
// the code page lacks, a control character, a line longer than the record's
// 72 characters or a page longer than 16 lines is an error, so that a help
// file never shows a line that runs out of its box or under the key prompt.
//
// Output: a 64-byte index of 16 entries (topic, first record; signed 16-bit,
// little-endian), then 77-byte records (topic as signed 32-bit, 73 bytes of
// zero-terminated text). Each page ends with an "<EOP>" record and each topic
// with an "<EOH>" record.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"

namespace bw::helpc {

constexpr int kIndexEntries = 16;
constexpr int kIndexBytes = kIndexEntries * 4;
constexpr int kRecordBytes = 77;
constexpr int kTextBytes = 73;
constexpr int kMaxLineLength = kTextBytes - 1;
// The box holds 17 rows and the prompt shares the last one.
constexpr int kMaxPageLines = 16;
constexpr int kMaxRecords = 32767;  // first-record numbers are signed 16-bit

struct HelpSource {
    std::string name;  // for messages
    std::string text;  // UTF-8
};

struct CompileResult {
    bool ok = false;
    std::string bytes;  // the help file, when ok
    std::string error;  // "name:line: reason", when not
};

namespace detail {

// Decodes one UTF-8 character at `pos`; -1 when the bytes are not UTF-8.
inline long decodeUtf8(std::string_view s, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char b0 = byte(pos);
    int extra;
    char32_t ch;
    if (b0 < 0x80) { ++pos; return b0; }
    if ((b0 & 0xE0) == 0xC0) { extra = 1; ch = b0 & 0x1F; }
    else if ((b0 & 0xF0) == 0xE0) { extra = 2; ch = b0 & 0x0F; }
    else if ((b0 & 0xF8) == 0xF0) { extra = 3; ch = b0 & 0x07; }
    else return -1;
    if (s.size() - pos <= static_cast<std::size_t>(extra)) return -1;
    for (int i = 1; i <= extra; ++i) {
        unsigned char b = byte(pos + i);
        if ((b & 0xC0) != 0x80) return -1;
        ch = (ch << 6) | (b & 0x3F);
    }
    static constexpr char32_t kSmallest[4] = {0, 0x80, 0x800, 0x10000};
    if (ch < kSmallest[extra] || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return -1;
    pos += extra + 1;
    return static_cast<long>(ch);
}

inline void put16(std::string& out, std::size_t at, int value) {
    auto v = static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
    out[at] = static_cast<char>(v & 0xFF);
    out[at + 1] = static_cast<char>(v >> 8);
}

inline void appendRecord(std::string& out, int topic, std::string_view text) {
    auto v = static_cast<std::uint32_t>(static_cast<std::int32_t>(topic));
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    std::string field(kTextBytes, '\0');
    field.replace(0, text.size(), text);
    out += field;
}

inline std::string at(const HelpSource& src, int line) {
    return src.name + ":" + std::to_string(line) + ": ";
}

inline bool parseTopicNumber(std::string_view s, int& topic) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    if (s.empty()) return false;
    bool negative = false;
    std::size_t i = 0;
    if (s[0] == '-') { negative = true; i = 1; }
    if (i == s.size()) return false;
    long value = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        value = value * 10 + (s[i] - '0');
        if (value > 32768) return false;
    }
    if (negative) value = -value;
    if (value < -32768 || value > 32767) return false;
    topic = static_cast<int>(value);
    return true;
}

}  // namespace detail

// One line of UTF-8 source as code page 437 bytes. Returns false with the
// reason when a character has no byte there or is a control character.
inline bool toCp437(std::string_view utf8, std::string& out, std::string& reason) {
    out.clear();
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        std::size_t start = pos;
        long ch = detail::decodeUtf8(utf8, pos);
        if (ch < 0) {
            reason = "the text is not valid UTF-8 at byte " + std::to_string(start + 1);
            return false;
        }
        if (ch == '\t') {
            reason = "a tab character (use blanks)";
            return false;
        }
        const int byte = cp437::fromUnicode(static_cast<char32_t>(ch));
        if (byte < 0) {
            char hex[24];
            std::snprintf(hex, sizeof hex, "U+%04lX", static_cast<unsigned long>(ch));
            reason = std::string("the character ") + hex + " has no place in code page 437" +
                     (ch < 0x20 || ch == 0x7F ? " (a control character)" : "");
            return false;
        }
        out.push_back(static_cast<char>(byte));
    }
    return true;
}

inline CompileResult compileHelp(const std::vector<HelpSource>& sources) {
    CompileResult result;
    struct Topic { int number; int firstRecord; std::string where; };
    std::vector<Topic> topics;
    std::string records;
    int recordCount = 0;

    const auto fail = [&](std::string message) {
        result.ok = false;
        result.bytes.clear();
        result.error = std::move(message);
        return result;
    };

    for (const HelpSource& src : sources) {
        bool inTopic = false;
        int topic = 0;
        int pageLines = 0;       // text lines of the page being read
        int pageNumber = 1;
        int topicLines = 0;
        int pageStartLine = 0;   // source line where the current page began
        int lineNumber = 0;

        // Ends the open topic; `line` names where it ended, for messages.
        const auto closeTopic = [&](int line, std::string& error) {
            if (topicLines == 0) {
                error = detail::at(src, line) + "topic " + std::to_string(topic) + " has no text";
                return false;
            }
            if (pageLines == 0) {
                error = detail::at(src, line) + "topic " + std::to_string(topic) +
                        " ends with an empty page (remove the last @page)";
                return false;
            }
            detail::appendRecord(records, topic, "<EOH>");
            ++recordCount;
            inTopic = false;
            return true;
        };

        std::string_view text = src.text;
        std::size_t pos = 0;
        while (pos < text.size()) {
            std::size_t end = text.find('\n', pos);
            if (end == std::string_view::npos) end = text.size();
            std::string_view line = text.substr(pos, end - pos);
            pos = end + 1;
            ++lineNumber;
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            while (!line.empty() && line.back() == ' ') line.remove_suffix(1);

            std::string_view body = line;
            bool isText = true;
            if (line.starts_with("@@")) {
                body = line.substr(1);
            } else if (line.starts_with("@#")) {
                continue;
            } else if (line.starts_with("@")) {
                isText = false;
                std::string_view directive = line.substr(1);
                std::string_view word = directive.substr(0, directive.find(' '));
                if (word == "topic") {
                    std::string error;
                    if (inTopic && !closeTopic(lineNumber, error)) return fail(error);
                    if (!detail::parseTopicNumber(directive.substr(word.size()), topic))
                        return fail(detail::at(src, lineNumber) +
                                    "@topic needs a number from -32768 to 32767");
                    for (const Topic& t : topics)
                        if (t.number == topic)
                            return fail(detail::at(src, lineNumber) + "topic " + std::to_string(topic) +
                                        " is already defined at " + t.where);
                    if (static_cast<int>(topics.size()) == kIndexEntries)
                        return fail(detail::at(src, lineNumber) + "more than " +
                                    std::to_string(kIndexEntries) + " topics; the index has room for " +
                                    std::to_string(kIndexEntries));
                    topics.push_back({topic, recordCount, src.name + ":" + std::to_string(lineNumber)});
                    inTopic = true;
                    pageLines = 0;
                    pageNumber = 1;
                    topicLines = 0;
                    pageStartLine = lineNumber + 1;
                } else if (word == "page" && directive.size() == word.size()) {
                    if (!inTopic) return fail(detail::at(src, lineNumber) + "@page before any @topic");
                    if (pageLines == 0)
                        return fail(detail::at(src, lineNumber) + "page " + std::to_string(pageNumber) +
                                    " of topic " + std::to_string(topic) + " is empty");
                    detail::appendRecord(records, topic, "<EOP>");
                    ++recordCount;
                    pageLines = 0;
                    ++pageNumber;
                    pageStartLine = lineNumber + 1;
                } else {
                    return fail(detail::at(src, lineNumber) + "unknown directive \"" + std::string(line) +
                                "\" (known: @topic N, @page, @# comment, @@ for a leading @)");
                }
            }
            if (!isText) continue;

            if (!inTopic) {
                if (body.empty()) continue;
                return fail(detail::at(src, lineNumber) + "text before the first @topic");
            }
            std::string bytes, reason;
            if (!toCp437(body, bytes, reason))
                return fail(detail::at(src, lineNumber) + reason);
            if (static_cast<int>(bytes.size()) > kMaxLineLength)
                return fail(detail::at(src, lineNumber) + "the line has " + std::to_string(bytes.size()) +
                            " characters; a help line holds at most " + std::to_string(kMaxLineLength));
            if (bytes == "<EOP>" || bytes == "<EOH>")
                return fail(detail::at(src, lineNumber) + "the text \"" + bytes +
                            "\" would be read as a marker");
            if (pageLines == kMaxPageLines)
                return fail(detail::at(src, lineNumber) + "page " + std::to_string(pageNumber) + " of topic " +
                            std::to_string(topic) + " (from line " + std::to_string(pageStartLine) +
                            ") has more than " + std::to_string(kMaxPageLines) +
                            " lines; break it with @page");
            detail::appendRecord(records, topic, bytes);
            ++recordCount;
            ++pageLines;
            ++topicLines;
            if (recordCount > kMaxRecords)
                return fail(detail::at(src, lineNumber) + "the help file would hold more than " +
                            std::to_string(kMaxRecords) + " records");
        }
        if (inTopic) {
            std::string error;
            if (!closeTopic(lineNumber, error)) return fail(error);
        }
        if (recordCount > kMaxRecords)
            return fail(src.name + ": the help file would hold more than " + std::to_string(kMaxRecords) +
                        " records");
    }
    if (topics.empty()) return fail("no @topic in the help sources");

    // Unused index entries carry topic -1 at record 0, so they never move a
    // lookup even if someone asks for topic -1.
    std::string index(kIndexBytes, '\0');
    for (int i = 0; i < kIndexEntries; ++i) {
        bool used = i < static_cast<int>(topics.size());
        detail::put16(index, 4 * i, used ? topics[i].number : -1);
        detail::put16(index, 4 * i + 2, used ? topics[i].firstRecord : 0);
    }
    result.ok = true;
    result.bytes = index + records;
    result.error.clear();
    return result;
}

}  // namespace bw::helpc
