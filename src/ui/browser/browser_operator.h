#pragma once
// The file operations' operator, answered in the browser: the area selector
// in destination mode chooses, popups over the list ask and show, and every
// failure is told with the browser's message box.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fileops/operator.h"
#include "ui/browser/browser_state.h"

namespace bw::ui {

// The popups leave a gap of 12 columns for an 8.3 name; a longer name is shown
// cut there, its last column the "more" mark, rather than written over the
// box's text and border.
constexpr std::size_t kPopupNameWidth = 12;

// `name` as it fits the gap: whole, or its first 11 characters and the mark.
std::string nameForGap(std::string_view name);

// One file of the replace question, 38 columns: "There now:    1,234,567 bytes  2- 1-27".
std::string factsText(std::string_view label, const fileops::FileFacts& facts);

class BrowserOperator : public fileops::Operator {
public:
    // What one copy or move met, for the status row that sums the command up.
    struct Notes {
        fileops::Destination chosen;  // what the chooser returned, when it ran
        bool refusedByCdRom = false;
        bool declined = false;  // a replacement the operator declined
        bool failed = false;    // a failure, told in its box
    };

    // `purpose` heads the destination chooser: "Copy FOO.ZIP to".
    explicit BrowserOperator(BrowserState& state, std::string purpose = {}) : state_(state), purpose_(std::move(purpose)) {}

    // The selector, its SYSFILE.DAT message included when the file is gone.
    fileops::Destination chooseDestination(int startPosition) override;
    // " You can't copy to the current file-area! " until a key.
    void tellSameArea(fileops::Transfer operation) override;
    // Nothing drawn: the command tells it in the status row when it is over.
    void tellDestinationOnCdRom(std::string_view name, int areaNumber) override;
    // "Caution! The file ... already exists ...", the size and date of the
    // file there and of the one arriving, answered [Y/n].
    bool askReplace(std::string_view name, const fileops::FileFacts& there,
                    const fileops::FileFacts& arriving) override;
    // The progress box in the replace question's place; the count reaches the
    // terminal at the first block and every 64 KiB, not only at the next key.
    void showTransferStarted(fileops::Transfer operation, std::string_view name, std::int64_t size) override;
    void showBytesProcessed(long long total) override;
    // "Reading FILE_ID.DIZ from", shown on the terminal now, the cursor left
    // at window column 1, row 12.
    void showReadingFileId(std::string_view name) override;
    // "Reading picture size of".
    void showReadingPictureSize(std::string_view name) override;
    // The message box over a freshly drawn list; the list is drawn again
    // after the key, since the next file of a walk draws its boxes there.
    void noteFailure(const std::string& text) override;
    void tellFailure(const std::vector<std::string>& paragraphs) override;

    const Notes& notes() const { return notes_; }

private:
    // Draws `lines` at window column/row in popupColor, then the name in its gap.
    void drawPopupWithName(int column, int row, const std::vector<std::string>& lines, int nameColumn,
                           int nameRow, std::string_view name);

    BrowserState& state_;
    std::string purpose_;
    bool firstBlock_ = false;
    Notes notes_;
};

}  // namespace bw::ui
