#include "ui/browser/browser_operator.h"

#include "ui/selector/area_selector.h"
#include "ui/browser/browser_message.h"
#include "ui/browser/browser_view.h"
#include "ui/screen/main_frame.h"
#include "ui/screen/screen_layout.h"
#include "ui/screen/popup.h"
#include "ui/screen/status_line.h"
#include "platform/files.h"

namespace bw::ui {

namespace {

using fileops::Destination;
using fileops::Transfer;

constexpr long long kProgressEvery = 64 * 1024;
// The replace question and the progress box share one rectangle.
constexpr int kBoxColumn = 18, kBoxRow = 8;

}  // namespace

std::string factsText(std::string_view label, const fileops::FileFacts& facts) {
    std::string size = withThousands(facts.size);
    if (size.size() < 13) size.insert(0, 13 - size.size(), ' ');
    const std::string date = facts.lastWrite == 0 ? std::string(8, ' ')
                                                  : dateColumn(platform::fatDateOf(facts.lastWrite));
    std::string text = fitToWidth(label, 10) + size + " bytes " + date;
    return fitToWidth(text, 38);
}

std::string nameForGap(std::string_view name) { return fitWithMoreMark(name, kPopupNameWidth); }

void BrowserOperator::drawPopupWithName(int column, int row, const std::vector<std::string>& lines, int nameColumn,
                                        int nameRow, std::string_view name) {
    drawPopup(state_.console, column, row, lines, state_.settings.popupColor);
    state_.console.gotoXY(nameColumn, nameRow);
    state_.console.writeGlyphs(nameForGap(name));
}

// A missing SYSFILE.DAT is the program's fatal end, which the browser carries
// out once the copy has given up.
Destination BrowserOperator::chooseDestination(int startPosition) {
    Session session{state_.env, state_.console};
    const Destination chosen = selectArea(session, startPosition, SelectorMode::Destination, purpose_);
    notes_.chosen = chosen;
    // The purpose stands over the frame's top line, and the browser's header
    // is shorter than most: the frame is drawn again under it. After a missing
    // SYSFILE.DAT nothing may be drawn over its lines.
    if (!chosen.areaFileIsMissing()) {
        drawMainFrame(state_.console, state_.settings, false);
        selectWorkingWindow(state_.console);
    }
    return chosen;
}

void BrowserOperator::tellSameArea(Transfer operation) {
    const std::vector<std::string> lines = {
        boxTop(42),
        std::string("\xBA You can't ") + (operation == Transfer::Move ? "move" : "copy") +
            " to the current file-area! \xBA",
        boxBottomWithNote(42, kAnyKeyNote),
    };
    drawPopup(state_.console, 17, 9, lines, state_.settings.popupColor);
    state_.console.readKey();
}

void BrowserOperator::tellDestinationOnCdRom(std::string_view, int) { notes_.refusedByCdRom = true; }

namespace {
std::string replaceFactsLine(std::string_view label, const fileops::FileFacts& facts) {
    return "\xBA " + factsText(label, facts) + " \xBA";
}
}  // namespace

bool BrowserOperator::askReplace(std::string_view name, const fileops::FileFacts& there,
                                 const fileops::FileFacts& arriving) {
    const std::vector<std::string> lines = {
        boxTop(40),
        "\xBA Caution! The file              already \xBA",
        "\xBA exists in the destination directory.   \xBA",
        replaceFactsLine("There now:", there),
        replaceFactsLine("Arriving:", arriving),
        "\xBA Replace it with the new file? [Y/n]    \xBA",
        boxBottom(40),
    };
    drawPopupWithName(kBoxColumn, kBoxRow, lines, 38, 9, name);
    const bool replace = askYesNo(state_.console, YesNoDefault::Yes);
    if (!replace) notes_.declined = true;
    // The progress box that follows is shorter: nothing of the question may stay below it.
    redrawBrowser(state_);
    return replace;
}

void BrowserOperator::showTransferStarted(Transfer operation, std::string_view name, std::int64_t size) {
    const std::vector<std::string> lines = {
        boxTop(40),
        std::string("\xBA File              is being ") + (operation == Transfer::Move ? "moved. " : "copied.") +
            "     \xBA",
        "\xBA Total file-size      :                 \xBA",
        "\xBA Total bytes processed:       0         \xBA",
        boxBottom(40),
    };
    drawPopupWithName(kBoxColumn, kBoxRow, lines, 25, 9, name);
    state_.console.gotoXY(43, 10);
    state_.console.print("%7lld", static_cast<long long>(size));
    firstBlock_ = true;
}

void BrowserOperator::showBytesProcessed(long long total) {
    state_.console.gotoXY(43, 11);
    state_.console.print("%7lld", total);
    // The screen otherwise reaches the terminal only at the next key.
    if (firstBlock_ || total % kProgressEvery == 0) state_.console.present();
    firstBlock_ = false;
}

void BrowserOperator::showReadingFileId(std::string_view name) {
    static const std::vector<std::string> kPopup = {
        boxTop(39),
        "\xBA Reading FILE_ID.DIZ from              \xBA",
        boxBottom(39),
    };
    drawPopupWithName(20, 9, kPopup, 47, 10, name);
    state_.console.gotoXY(1, 12);
    // The archiver runs without the terminal, so the popup stays on the
    // screen while it works.
    state_.console.present();
}

void BrowserOperator::showReadingPictureSize(std::string_view name) {
    static const std::vector<std::string> kPopup = {
        boxTop(38),
        "\xBA Reading picture size of              \xBA",
        boxBottom(38),
    };
    drawPopupWithName(20, 9, kPopup, 46, 10, name);
}

void BrowserOperator::noteFailure(const std::string& text) {
    notes_.failed = true;
    state_.tell(text);
}

void BrowserOperator::tellFailure(const std::vector<std::string>& paragraphs) {
    notes_.failed = true;
    showBrowserMessage(state_, paragraphs);
    redrawBrowser(state_);
}

}  // namespace bw::ui
