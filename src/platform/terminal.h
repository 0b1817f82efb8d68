#pragma once
// The real terminal as the console's device: paints the console's cells with
// ncursesw (which sends only what changed) and reads the keyboard as raw
// bytes through the key decoder.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/console.h"
#include "platform/file_handle.h"
#include "platform/interruption.h"
#include "platform/key_decoder.h"
#include "platform/result.h"

struct screen;

namespace bw::platform {

struct TerminalOptions {
    int inputFd = 0;
    int outputFd = 1;
    // The terminal type; empty: $TERM.
    std::string terminalType;
    int escapeDelayMs = KeyDecoder::kDefaultEscapeDelayMs;
    // Fatal signals and exit() restore the terminal. Off for a device that is
    // only measured (several may live in one process then).
    bool guardProcess = true;
};

class TerminalDevice : public ConsoleDevice, public KeyboardWatch {
public:
    TerminalDevice() : TerminalDevice(TerminalOptions{}) {}
    explicit TerminalDevice(TerminalOptions options);
    ~TerminalDevice() override;
    TerminalDevice(const TerminalDevice&) = delete;
    TerminalDevice& operator=(const TerminalDevice&) = delete;

    // Takes the terminal: full screen, keys raw and unechoed, flow control off.
    // A failure, with its reason, when it cannot (not a terminal, unknown
    // terminal type).
    Result<> start();
    // Gives the terminal back as it was found. The console last presented (or
    // `finalScreen`) stays readable on the terminal with the cursor at its
    // place. The console passed to present() must outlive this call; an exit()
    // from anywhere while the device runs also ends up here.
    void stop();
    void stop(const Console& finalScreen);
    // Gives the terminal back as it was before start(), with nothing of the
    // program's screens written onto it: the way out of an interrupted run.
    void stopAsFound();
    bool running() const { return screen_ != nullptr; }

    // Hands the terminal to an external program (normal mode, cursor shown,
    // screen cleared) and takes it back, repainting everything.
    void suspend();
    void resume();

    // The colour attribute of ordinary text (foreground | background << 4).
    // A terminal without colours shows it plain and every other colour by
    // its role: reverse or bold.
    void setPlainAttribute(std::uint8_t attribute) { plainAttribute_ = attribute; }

    void present(const Console& console) override;
    // Throws Interruption for Ctrl-C, for a signal noted by
    // InterruptionSignals, and once the terminal has gone away.
    int readKey() override;
    void beep() override;

    // While long work runs between two key reads: a Ctrl-C typed meanwhile
    // is noted as an interrupt, every other byte kept for readKey.
    int keyboardDescriptor() const override;
    void lookAtKeyboard() override;

private:
    struct Picture {
        std::array<std::array<Cell, kScreenColumns>, kScreenRows> cells{};
        int cursorX = 1, cursorY = 1;  // screen positions
        CursorShape shape = CursorShape::Normal;
    };
    void take(const Console& console);
    void paint();
    void paintTooSmall();
    void putCell(int row, int column, const Cell& cell);
    unsigned monochromeAttributes(std::uint8_t attribute) const;
    bool tooSmall() const;
    void followTerminalSize();
    void leave(bool writeScreenOut);
    std::string screenDump() const;
    void pushScreenRestore();
    void learnCharacterSet();
    void throwIfInterrupted();
    int waitForByte(int waitMs);
    int takeByte();

    TerminalOptions options_;
    KeyDecoder decoder_;
    // The scan code of an extended key whose prefix readKey has handed out.
    std::optional<int> pendingScan_;
    // The terminal has gone (hang-up, closed window): reads end with an
    // Interruption, painting stops.
    bool lost_ = false;
    int emptyReads_ = 0;
    static constexpr int kEmptyReadsOfALostTerminal = 8;
    ::screen* screen_ = nullptr;
    FileHandle in_;
    FileHandle out_;
    std::size_t restoreMark_ = 0;
    bool restoreBytesPushed_ = false;
    bool suspended_ = false;
    bool utf8_ = true;
    // What each CP437 byte is shown as, in the locale's character set.
    std::array<wchar_t, 256> shownGlyphs_{};
    bool alternateScreen_ = false;
    enum class Colours { None, Eight, Sixteen } colours_ = Colours::None;
    std::uint8_t plainAttribute_ = 0x07;

    const Console* lastConsole_ = nullptr;
    Picture wanted_;
    Picture shown_;
    bool shownValid_ = false;
    bool showingTooSmall_ = false;
    int shownShape_ = -1;
};

}  // namespace bw::platform
