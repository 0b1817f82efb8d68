#pragma once
// What the single-file operations (copy and move, the FILE_ID.DIZ import, the
// picture probes and the viewers) work with: the settings, the console their
// popups go to, the runner of external programs, the place of SYSFILE.DAT and
// the directory the archivers extract into. The caller (the area browser)
// builds one from its App; fileops never sees the App itself.
//
// Every operation names its entry as the browser does: the pair (first, row)
// whose sum is the 1-based entry number, so the entry is table[first + row - 1].
// Every popup is drawn in the current window, which must be the workingWindow.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings.h"
#include "bbs/area_record.h"
#include "filelist/file_table.h"
#include "platform/command_runner.h"
#include "platform/console.h"

namespace bw::fileops {

struct Context {
    const Settings& settings;
    platform::Console& console;
    platform::CommandRunner& commands;
    BbsLocation bbs;  // where SYSFILE.DAT lies (copy and move read the destination's record)
    // Host directory in which the archivers are run and leave FILE_ID.DIZ:
    // the directory the command runner's programs start in. Empty means the
    // program's current directory, which is what the real runner uses.
    std::string workDirectory;
    // Draws again what the operations' popups stand over (the browser gives
    // its list), so that a failure is told over a clean screen. Without it
    // an operation blanks its own boxes instead.
    std::function<void()> repaint;
};

// A context over the settings' drive table and BBS directory.
Context makeContext(const Settings& settings, platform::Console& console, platform::CommandRunner& commands,
                    std::string workDirectory = {});

// The table position of the entry (first, row), or -1 when it lies outside the table.
int entryPosition(const FileTable& table, int first, int row);

// The host path of `name` in the DOS directory `downloadPath`, as it exists
// on disk (the name matched without regard to case), or nullopt when there
// is no such ordinary file or the name could address anything outside the
// directory.
std::optional<std::string> locateAreaFile(const Settings& settings, std::string_view downloadPath,
                                          std::string_view name);

// The host directory for a DOS directory path; nullopt for an empty path or a
// drive without a mapping.
std::optional<std::string> hostDirectoryOf(const Settings& settings, std::string_view downloadPath);

// The popups leave a gap of 12 columns for an 8.3 name; a longer name is shown
// cut there, its last column the "more" mark, rather than written over the
// box's text and border.
constexpr std::size_t kPopupNameWidth = 12;

// `name` as it fits the gap: whole, or its first 11 characters and the mark.
std::string nameForGap(std::string_view name);

// Draws `lines` at window column/row in popupColor, then writes `name` (as
// nameForGap gives it) at nameColumn/nameRow.
void drawPopupWithName(const Context& context, int column, int row, const std::vector<std::string>& lines,
                       int nameColumn, int nameRow, std::string_view name);

// Makes room for a popup that follows others of the same operation: the
// context's repaint, or else the earlier popup's rectangle blanked in
// defaultColor.
void clearPopup(const Context& context, int column, int row, int width, int height);

// A centred popup of the text lines (each cut to fit the working window)
// that waits for one key: how a failed operation is told to the operator.
// The caller has made room for it; after the key it is cleared as above,
// since the next file of a batch draws its boxes where it stood.
void tellOperator(const Context& context, const std::vector<std::string>& texts);

}  // namespace bw::fileops
