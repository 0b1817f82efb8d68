#pragma once
// The viewer of a text file or an archive member: its lines in the working
// window as CP437 glyphs (a control or escape byte is a picture, never a
// command to the terminal), the name over the frame, the position under it.
// Up, Down, PgUp, PgDn, Home and End move as in the lists, Left and Right
// move along long lines, / looks for a text further on, Esc returns. The
// caller repaints its own screen afterwards.
#include <optional>
#include <string>
#include <string_view>

#include "core/settings.h"
#include "platform/console.h"
#include "platform/text_pages.h"

namespace bw::ui {

// How far Left and Right move.
constexpr int kViewerSideStep = 8;

struct ViewerPlace {
    std::int64_t top = 0;              // where the first row's line starts
    std::optional<long long> line = 1;  // its number, when known (End leaves it unknown)
    int left = 0;                      // columns out of view on the left
};

// The frame's position text: "Line 12, column 9, 45%" (the line left out
// when it is not known); the share is of the bytes up to the window's last row.
std::string viewerPosition(const ViewerPlace& place, std::int64_t shownEnd, std::int64_t size);

// `title` heads the frame (a file's name, "ARCHIVE.ZIP: README.TXT"), `note`
// follows it there ("first 4 MB"). F1 shows help topic `helpTopic`.
void runTextViewer(platform::Console& console, const Settings& settings, const std::string& helpFilePath,
                   int helpTopic, std::string_view title, std::string_view note, platform::TextPages& pages);

}  // namespace bw::ui
