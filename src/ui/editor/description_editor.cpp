/*
 * Runs the description editor's screen and key loop, while the model holds the text, cursor and
 * scrolling. Each turn redraws from the model, reads one key, hands it to the model and acts on
 * the answer. The entry is only read; the edited text leaves as the return value or inside
 * InterruptedEdit.
 */
#include "ui/editor/description_editor.h"

#include "ui/editor/description_editor_model.h"
#include "ui/help/help_viewer.h"
#include "ui/screen/screen_layout.h"

namespace bw::ui {

namespace {

using platform::Console;
using platform::CursorShape;

// Row 1 holds the title, free count and mode, row 2 the cursor position, so text row 1 of the
// model lands on window row 3.
constexpr int kFirstTextRow = 3;
constexpr int kFreeCountColumn = 70;
constexpr std::size_t kTitleWidth = kFreeCountColumn - 1;
constexpr int kModeColumn = 75;
constexpr int kPositionColumn = 73;

// Text takes the bar's foreground on the default background.
void selectEditorColors(Console& console, const Settings& settings) {
    console.setForeground(settings.barColor.foreground);
    console.setBackground(settings.defaultColor.background);
}

CursorShape cursorFor(EditorMode mode) {
    return mode == EditorMode::Insert ? CursorShape::Normal : CursorShape::Block;
}

void writeMode(Console& console, EditorMode mode) {
    console.gotoXY(kModeColumn, 1);
    console.write(mode == EditorMode::Insert ? "INS" : "   ");
}

// The cursor is hidden while rows are written and comes back, in the mode's shape, only once it
// stands at its place in the text.
void redraw(Console& console, const Settings& settings, const DescriptionEditorModel& model) {
    console.setCursorShape(CursorShape::None);
    selectEditorColors(console, settings);
    for (int row = 1; row <= kEditorTextRows; ++row) {
        const int number = model.top() + row - 1;
        writeWindowRow(console, row + kFirstTextRow - 1,
                       number <= model.lineCount() ? model.displayLine(number) : std::string());
    }
    console.gotoXY(kFreeCountColumn, 1);
    console.print("%4d", model.freeCount());
    console.gotoXY(kPositionColumn, 2);
    console.print("%2d,%2d ", model.row(), model.column());
    console.gotoXY(model.column(), model.row() + kFirstTextRow - 1);
    console.setCursorShape(cursorFor(model.mode()));
}

}  // namespace

std::string editDescription(Console& console, const Settings& settings, const std::string& helpFilePath,
                            const FileRecord& entry) {
    DescriptionEditorModel model(entry.description, settings.noDescription);

    selectEditorColors(console, settings);
    console.clearWindow();
    // The name comes from the list, so the whole title goes out as glyphs.
    // A long name cuts the title, one blank short of the free count.
    std::string title = "Editing description for " + entry.name + " - Press <ESC> to exit editor.";
    if (title.size() > kTitleWidth) title.resize(kTitleWidth - 1);
    console.gotoXY(1, 1);
    console.writeGlyphs(title);
    // Redraw leaves the mode field alone, so it is written here once and again whenever Ins
    // changes it.
    writeMode(console, model.mode());

    for (;;) {
        redraw(console, settings, model);
        platform::KeyPress key;
        // An interruption while waiting for a key must not lose the edit, so the joined text
        // travels with it to the caller.
        try {
            key = console.readKey();
        } catch (const platform::Interruption& interruption) {
            console.setCursorShape(CursorShape::None);
            throw InterruptedEdit{model.joined(), interruption};
        }
        switch (model.press(key)) {
            case EditorAction::ShowHelp:
                console.setCursorShape(CursorShape::None);
                // The help viewer can be interrupted too, and the text is kept the same way.
                try {
                    showHelpTopic(console, settings, helpFilePath, kEditorHelpTopic);
                } catch (const platform::Interruption& interruption) {
                    throw InterruptedEdit{model.joined(), interruption};
                }
                // The colours are set again before the rows are blanked; the next redraw brings
                // back the position and the text.
                selectEditorColors(console, settings);
                // The help box covers rows 2 to 20; the title row keeps its text.
                for (int row = 2; row <= 20; ++row) writeWindowRow(console, row, "");
                break;
            case EditorAction::ModeChanged:
                writeMode(console, model.mode());
                console.setCursorShape(cursorFor(model.mode()));
                break;
            case EditorAction::Beep:
                console.beep();
                break;
            case EditorAction::Close:
                console.setCursorShape(CursorShape::None);
                // The only normal way out: the cursor is already hidden, as the caller expects.
                return model.joined();
            case EditorAction::None:
                break;
        }
    }
}

}  // namespace bw::ui
