#include "ui/help/help_viewer.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/dos_path.h"
#include "platform/file_handle.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/std_output.h"
#include "ui/screen/popup.h"

namespace bw::ui {

namespace {

constexpr long kIndexBytes = 64;
constexpr int kIndexEntries = 16;
constexpr long kRecordBytes = 77;
constexpr std::size_t kTextBytes = 73;
constexpr std::size_t kLongestLine = 72;
constexpr int kBoxTextRows = 17;
constexpr int kBoxInnerWidth = 74;
constexpr int kFirstWaitingTopic = 90;  // topics from here on never wait for a key

enum class HelpItem { Line, PageEnd, TopicEnd };

std::int32_t little32(const unsigned char* p) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                                     static_cast<std::uint32_t>(p[2]) << 16 |
                                     static_cast<std::uint32_t>(p[3]) << 24);
}

std::int16_t little16(const unsigned char* p) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | p[1] << 8));
}

// Walks the records of one topic and hands each line and marker to `emit`,
// which returns false to end the walk there. Returns false when the file
// cannot be opened or holds no whole index. Only whole records are read: a
// file cut short ends the walk where it ends.
bool walkTopic(const std::string& path, int topic,
               const std::function<bool(HelpItem, std::string_view)>& emit) {
    const platform::FileHandle handle = platform::FileHandle::open(path, "rb");
    std::FILE* file = handle.get();
    if (!file) return false;

    unsigned char index[kIndexBytes];
    if (std::fread(index, 1, sizeof index, file) != sizeof index) return false;

    // Every matching entry moves the start on by its record number, so two
    // entries for one topic add up; no entry leaves the start at record 0.
    long long startRecord = 0;
    for (int i = 0; i < kIndexEntries; ++i)
        if (little16(index + 4 * i) == topic) startRecord += little16(index + 4 * i + 2);
    // A start before record 0 would read the index as text: show nothing.
    if (startRecord < 0) return true;

    if (std::fseek(file, 0, SEEK_END) != 0) return true;
    const long length = std::ftell(file);
    const long long startOffset = kIndexBytes + startRecord * kRecordBytes;
    if (length < 0 || startOffset >= length) return true;
    if (std::fseek(file, static_cast<long>(startOffset), SEEK_SET) != 0) return true;

    unsigned char record[kRecordBytes];
    while (std::fread(record, 1, sizeof record, file) == sizeof record) {
        const char* text = reinterpret_cast<const char*>(record + 4);
        std::size_t textLength = 0;
        while (textLength < kTextBytes && text[textLength] != '\0') ++textLength;
        // A text without its zero byte is not a valid line; it is shown as
        // far as a line can go.
        if (textLength == kTextBytes) textLength = kLongestLine;
        const std::string_view line(text, textLength);
        const bool endOfTopic = line == "<EOH>";

        if (little32(record) == topic) {
            const HelpItem item = endOfTopic ? HelpItem::TopicEnd
                                  : line == "<EOP>" ? HelpItem::PageEnd
                                                    : HelpItem::Line;
            if (!emit(item, line)) break;
        }
        if (endOfTopic) break;
    }
    return true;
}

// 74 columns inside the borders: boxLines adds a blank on either side.
std::vector<std::string> helpBox() {
    return boxLines(std::vector<std::string>(kBoxTextRows, std::string(kBoxInnerWidth - 2, ' ')));
}

// One page of a topic: its lines, and whether it ends at a marker, where a
// topic that waits asks for a key.
struct HelpPage {
    std::vector<std::string> lines;
    bool endsAtMarker = false;
};

std::vector<HelpPage> topicPages(const std::string& helpFilePath, int topic, bool& opened) {
    std::vector<HelpPage> pages(1);
    opened = walkTopic(helpFilePath, topic, [&](HelpItem item, std::string_view text) {
        if (item == HelpItem::Line) {
            pages.back().lines.emplace_back(text);
            return true;
        }
        pages.back().endsAtMarker = true;
        if (item == HelpItem::PageEnd) pages.emplace_back();
        return true;
    });
    return pages;
}

void drawHelpPage(platform::Console& console, const HelpPage& page, bool waits, int number, int count) {
    for (int row = 3; row <= 19; ++row) {
        console.gotoXY(3, row);
        console.writeGlyphs(std::string(kBoxInnerWidth, ' '));
    }
    // A page longer than the box would write over whatever lies below it;
    // such lines are left out.
    for (std::size_t i = 0; i < page.lines.size() && i < static_cast<std::size_t>(kBoxTextRows); ++i) {
        console.gotoXY(4, static_cast<int>(i) + 3);
        console.writeGlyphs(page.lines[i]);
    }
    if (waits && count > 1) {
        console.gotoXY(2, 2 + kBoxTextRows + 1);
        console.writeGlyphs(boxBottomWithNote(
            kBoxInnerWidth, " page " + std::to_string(number) + " of " + std::to_string(count) + " "));
    }
    if (waits && page.endsAtMarker) {
        console.gotoXY(48, 19);
        console.write("Press any key to continue...");
    }
}

}  // namespace

void showHelpTopic(platform::Console& console, const Settings& settings, const std::string& helpFilePath,
                   int topic) {
    drawPopup(console, 2, 2, helpBox(), settings.popupColor);

    const bool waits = topic < kFirstWaitingTopic;
    bool opened = false;
    std::vector<HelpPage> pages = topicPages(helpFilePath, topic, opened);
    // A marker at the very end leaves an empty page behind it: there is nothing to show there.
    if (pages.size() > 1 && pages.back().lines.empty() && !pages.back().endsAtMarker) pages.pop_back();
    const int count = static_cast<int>(pages.size());
    if (opened && !waits) {
        for (const HelpPage& page : pages) drawHelpPage(console, page, false, 1, count);
        return;
    }
    for (int shown = 0; opened;) {
        const HelpPage& page = pages[static_cast<std::size_t>(shown)];
        drawHelpPage(console, page, true, shown + 1, count);
        // A topic cut off by the end of the file ends there without a key.
        if (!page.endsAtMarker) return;
        // Esc closes the help on any page; PgUp and Up turn back a page, and
        // every other key turns on.
        const platform::KeyPress key = console.readKey();
        if (key.is(platform::key::Esc)) return;
        if (key.isScan(platform::scan::PgUp) || key.isScan(platform::scan::Up)) {
            if (shown > 0) --shown;
            continue;
        }
        if (++shown >= count) return;
    }
    if (opened) return;

    // An empty box would say nothing; the operator learns what is missing.
    const std::string name = platform::fileNamePart(helpFilePath);
    console.gotoXY(4, 3);
    console.writeGlyphs(platform::isOrdinaryFile(helpFilePath)
                            ? "No help can be shown: the help file " + name + " cannot be read."
                            : "No help can be shown: the help file " + name + " is missing.");
    // Where it is looked for, so that a sysop can put it right alone.
    console.gotoXY(4, 4);
    console.writeGlyphs("It belongs beside BRINDLEW.CFG, or in the share directory of the");
    console.gotoXY(4, 5);
    console.writeGlyphs("installation (brindlewicket --help names both places).");
    if (waits) {
        // A box that says something and waits for a key says so on its border.
        console.gotoXY(2, 2 + kBoxTextRows + 1);
        console.writeGlyphs(boxBottomWithNote(kBoxInnerWidth, kAnyKeyNote));
        console.readKey();
    }
}

bool printHelpTopicPlain(const std::string& helpFilePath, int topic) {
    bool found = false;
    bool pageBreakPending = false;
    const bool opened = walkTopic(helpFilePath, topic, [&](HelpItem item, std::string_view text) {
        found = true;
        if (item == HelpItem::PageEnd) {
            pageBreakPending = true;
            return true;
        }
        if (item != HelpItem::Line) return true;
        if (pageBreakPending) platform::writeMessage("\n");
        pageBreakPending = false;
        platform::writeGlyphs(text);
        platform::writeMessage("\n");
        return true;
    });
    platform::flushOutput();
    return opened && found;
}

}  // namespace bw::ui
