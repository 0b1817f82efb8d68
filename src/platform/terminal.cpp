#define NCURSES_WIDECHAR 1
#include "platform/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <clocale>
#include <cwchar>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/cp437.h"
#include "platform/curses_library.h"
#include "platform/interruption.h"
#include "platform/terminal_restore.h"

namespace bw::platform {

namespace {

// The terminal library, once the first device has started: every call
// below is made while a device runs.
const CursesLibrary* nc = nullptr;

// The PC's colour numbers in the order of the ANSI colours a terminal knows.
constexpr short kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int kPcPlainText = 0x07;  // light grey on black

std::int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

const char* capability(const char* name) {
    char* value = nc->tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return nullptr;
    return value;
}

void writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// Whether the environment names a UTF-8 locale, the first of the three that is set.
bool asksForUtf8() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') continue;
        std::string lower(value);
        for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        return lower.find("utf-8") != std::string::npos || lower.find("utf8") != std::string::npos;
    }
    return false;
}

TerminalDevice* activeDevice = nullptr;
bool exitHookInstalled = false;

void stopActiveDevice() {
    if (activeDevice != nullptr) activeDevice->stop();
}

}  // namespace

TerminalDevice::TerminalDevice(TerminalOptions options)
    : options_(std::move(options)), decoder_(options_.escapeDelayMs) {}

TerminalDevice::~TerminalDevice() { stop(); }

namespace {

// ` "xterm"`: the terminal type asked for, or TERM's; empty when neither names one.
std::string namedType(const char* type) {
    const char* term = type ? type : std::getenv("TERM");
    return term ? std::string(" \"") + term + "\"" : std::string();
}

}  // namespace

Result<> TerminalDevice::start() {
    if (running()) return {};
    if (!::isatty(options_.inputFd) || !::isatty(options_.outputFd)) {
        return failure("not a terminal");
    }
    const Result<CursesLibrary>& library = cursesLibrary();
    if (!library) {
        return failure(library.reason());
    }
    nc = &*library;
    // Only the character type: numbers and collation stay as the program expects them.
    std::setlocale(LC_CTYPE, "");
    utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    if (!utf8_ && asksForUtf8()) {
        // A UTF-8 locale that is named but not installed: the terminal still speaks UTF-8.
        utf8_ = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    }

    struct termios found {};
    if (::tcgetattr(options_.outputFd, &found) != 0) {
        return failure(std::string("cannot read the terminal's settings: ") + std::strerror(errno));
    }
    const int inFd = ::dup(options_.inputFd);
    const int outFd = ::dup(options_.outputFd);
    in_ = FileHandle(inFd >= 0 ? ::fdopen(inFd, "r") : nullptr);
    out_ = FileHandle(outFd >= 0 ? ::fdopen(outFd, "w") : nullptr);
    if (!in_ || !out_) {
        std::string reason = std::string("cannot open the terminal: ") + std::strerror(errno);
        if (!in_ && inFd >= 0) ::close(inFd);
        if (!out_ && outFd >= 0) ::close(outFd);
        in_.close();
        out_.close();
        return failure(std::move(reason));
    }

    if (options_.guardProcess) {
        // Before ncurses starts, so that it leaves SIGINT and SIGTERM to us.
        terminal_restore::installSignalHandlers();
        if (!exitHookInstalled) {
            std::atexit(stopActiveDevice);
            exitHookInstalled = true;
        }
    }
    restoreMark_ = terminal_restore::depth();
    terminal_restore::pushTermios(options_.outputFd, found);

    std::fflush(stdout);
    const char* type = options_.terminalType.empty() ? nullptr : options_.terminalType.c_str();
    screen_ = nc->newterm(type, out_.get(), in_.get());
    if (screen_ == nullptr) {
        terminal_restore::popTo(restoreMark_, true);
        in_.close();
        out_.close();
        return failure("unknown terminal type" + namedType(type));
    }
    nc->set_term(screen_);
    // Without cursor addressing every cell after the first row would land in
    // the wrong place while keys still act: refuse it as an unknown type is.
    if (capability("cup") == nullptr) {
        nc->endwin();
        nc->delscreen(screen_);
        screen_ = nullptr;
        terminal_restore::popTo(restoreMark_, true);
        in_.close();
        out_.close();
        return failure("terminal type" + namedType(type) + " cannot address the cursor");
    }
    // raw: Ctrl-S, Ctrl-Q, Ctrl-Z and Ctrl-C reach the program as keys.
    nc->raw();
    nc->noecho();
    nc->nonl();
    nc->intrflush(*nc->stdscr, FALSE);
    nc->keypad(*nc->stdscr, FALSE);  // the key decoder reads the terminal's own bytes
    nc->meta(*nc->stdscr, TRUE);
    nc->idlok(*nc->stdscr, FALSE);
    nc->scrollok(*nc->stdscr, FALSE);

    // Until the screen has once been suspended and resumed, ncurses takes
    // itself for a low-level caller and sends its output at every cursor
    // motion, tearing a frame into dozens of small writes. One suspension
    // now, before anything is drawn or coloured, lets each update leave in
    // one write (up to ncurses' buffer of a screenful; a page fits in it).
    nc->endwin();
    nc->doupdate();

    colours_ = Colours::None;
    if (nc->has_colors() && nc->start_color() == OK) {
        if (*nc->COLORS >= 16 && *nc->COLOR_PAIRS >= 129) {
            colours_ = Colours::Sixteen;
            for (short bg = 0; bg < 8; ++bg) {
                for (short fg = 0; fg < 16; ++fg) {
                    const short ansiFg = static_cast<short>(kAnsiOfPc[fg & 7] + (fg & 8));
                    nc->init_pair(static_cast<short>(1 + bg * 16 + fg), ansiFg, kAnsiOfPc[bg]);
                }
            }
        } else if (*nc->COLORS >= 8 && *nc->COLOR_PAIRS >= 64) {
            colours_ = Colours::Eight;
            // Pair 0 cannot be chosen freely: it is made light grey on black,
            // and black on black takes the place that light grey would have.
            nc->assume_default_colors(COLOR_WHITE, COLOR_BLACK);
            for (short bg = 0; bg < 8; ++bg) {
                for (short fg = 0; fg < 8; ++fg) {
                    const short index = static_cast<short>(bg * 8 + fg);
                    if (index == 7) continue;
                    nc->init_pair(index == 0 ? 7 : index, kAnsiOfPc[fg], kAnsiOfPc[bg]);
                }
            }
        }
    }
    learnCharacterSet();
    const char* enterCa = capability("smcup");
    alternateScreen_ = enterCa != nullptr && *enterCa != '\0';
    pushScreenRestore();

    if (options_.guardProcess) {
        activeDevice = this;
        setKeyboardWatch(this);
    }
    shownValid_ = false;
    showingTooSmall_ = false;
    shownShape_ = -1;
    suspended_ = false;
    lost_ = false;
    emptyReads_ = 0;
    return {};
}

// Each byte's glyph in the terminal's own character set, the locale's: the
// glyph itself where the set has it (é, ß and ñ under Latin-1), the nearest
// ASCII character where it has none. The frame and the box characters of a
// description take the same way, so that they look alike.
void TerminalDevice::learnCharacterSet() {
    for (int byte = 0; byte < 256; ++byte) {
        const auto glyph = static_cast<wchar_t>(cp437::glyph(static_cast<unsigned char>(byte)));
        wchar_t shown = glyph;
        if (!utf8_ && (glyph < 0x20 || glyph >= 0x7F)) {
            char bytes[MB_LEN_MAX];
            std::mbstate_t state{};
            if (std::wcrtomb(bytes, glyph, &state) == static_cast<std::size_t>(-1))
                shown = static_cast<wchar_t>(cp437::nearestAscii(static_cast<unsigned char>(byte)));
        }
        shownGlyphs_[static_cast<std::size_t>(byte)] = shown == 0 ? L' ' : shown;
    }
}

// What a signal must send to the terminal: leave the alternate screen, plain
// colours, cursor shown, a fresh line.
void TerminalDevice::pushScreenRestore() {
    std::string bytes;
    if (const char* s = capability("sgr0")) bytes += s;
    if (const char* s = capability("cnorm")) bytes += s;
    if (const char* s = capability("Se")) bytes += s;
    if (const char* s = capability("rmcup")) bytes += s;
    bytes += "\r\n";
    restoreBytesPushed_ = terminal_restore::pushBytes(options_.outputFd, bytes);
}

void TerminalDevice::stop() {
    if (!running()) return;
    if (lastConsole_ != nullptr) take(*lastConsole_);
    leave(true);
}

void TerminalDevice::stop(const Console& finalScreen) {
    if (!running()) return;
    take(finalScreen);
    leave(true);
}

void TerminalDevice::stopAsFound() {
    if (!running()) return;
    leave(false);
}

void TerminalDevice::leave(bool writeScreenOut) {
    // A terminal that is gone gets only what is cheap to try: its settings back.
    if (lost_) writeScreenOut = false;
    // Without an alternate screen the terminal keeps what was painted last:
    // that must be the final screen, which may not have been presented yet.
    if (writeScreenOut && !alternateScreen_ && !suspended_) paint();
    if (!suspended_) nc->endwin();
    // endwin has done what the signal path would do; only the settings the
    // terminal was found with are still to be put back.
    if (restoreBytesPushed_) terminal_restore::popTo(restoreMark_ + 1, false);
    restoreBytesPushed_ = false;
    if (writeScreenOut) writeAll(options_.outputFd, screenDump());
    terminal_restore::popTo(restoreMark_, true);
    nc->delscreen(screen_);
    screen_ = nullptr;
    in_.close();
    out_.close();
    lastConsole_ = nullptr;
    if (activeDevice == this) {
        activeDevice = nullptr;
        setKeyboardWatch(nullptr);
    }
}

// The last screen drawn again on the terminal's normal screen, at the top
// left as the program showed it, so that it stays readable once the alternate
// screen is gone and whatever runs next starts at the console's cursor. A
// terminal without an alternate screen still shows it: only the cursor is put
// in its place.
std::string TerminalDevice::screenDump() const {
    std::string out;
    const Picture& p = wanted_;
    const char* sgr0 = capability("sgr0");
    const char* cup = capability("cup");
    if (cup == nullptr) return out;
    if (sgr0) out += sgr0;
    if (const char* form = capability("Se")) out += form;  // the terminal's own cursor form again
    if (alternateScreen_ && !tooSmall()) {
        if (const char* clear = capability("clear")) out += clear;
        const char* setaf = colours_ == Colours::None ? nullptr : capability("setaf");
        const char* setab = colours_ == Colours::None ? nullptr : capability("setab");
        const char* bold = capability("bold");
        const char* blink = capability("blink");
        const char* reverse = capability("rev");
        const auto isPlain = [](const Cell& c) { return c.ch == ' ' && c.attribute == 0x07; };
        for (int row = 1; row <= kScreenRows; ++row) {
            const auto& cells = p.cells[static_cast<std::size_t>(row - 1)];
            int lastColumn = kScreenColumns;
            while (lastColumn > 0 && isPlain(cells[static_cast<std::size_t>(lastColumn - 1)])) --lastColumn;
            if (lastColumn == 0) continue;
            out += nc->tiparm(cup, row - 1, 0);
            int attribute = -1;
            for (int column = 1; column <= lastColumn; ++column) {
                const Cell& c = cells[static_cast<std::size_t>(column - 1)];
                if (c.attribute != attribute) {
                    attribute = c.attribute;
                    if (sgr0) out += sgr0;
                    // Light grey on black is the PC's plain text: the terminal's own colours.
                    if (attribute != 0x07) {
                        const int fg = attribute & 0x0F, bg = (attribute >> 4) & 0x07;
                        if (setaf && setab) {
                            const int ansiFg = kAnsiOfPc[fg & 7] + (colours_ == Colours::Sixteen ? (fg & 8) : 0);
                            out += nc->tiparm(setaf, ansiFg);
                            out += nc->tiparm(setab, kAnsiOfPc[bg]);
                        } else if (bg != 0 && reverse) {
                            out += reverse;
                        }
                        if ((fg & 8) && colours_ != Colours::Sixteen && bold) out += bold;
                        if ((attribute & 0x80) && blink) out += blink;
                    }
                }
                if (utf8_) {
                    cp437::appendUtf8(out, cp437::glyph(c.ch));
                } else {
                    char bytes[MB_LEN_MAX];
                    std::mbstate_t state{};
                    const std::size_t length = std::wcrtomb(bytes, shownGlyphs_[c.ch], &state);
                    if (length != static_cast<std::size_t>(-1)) out.append(bytes, length);
                }
            }
            if (sgr0) out += sgr0;
        }
    }
    out += nc->tiparm(cup, p.cursorY - 1, p.cursorX - 1);
    return out;
}

void TerminalDevice::suspend() {
    if (!running() || suspended_) return;
    nc->endwin();
    if (const char* form = capability("Se")) writeAll(options_.outputFd, form);
    if (restoreBytesPushed_) terminal_restore::popTo(restoreMark_ + 1, false);
    restoreBytesPushed_ = false;
    if (const char* clear = capability("clear")) writeAll(options_.outputFd, clear);
    suspended_ = true;
}

void TerminalDevice::resume() {
    if (!running() || !suspended_) return;
    suspended_ = false;
    pushScreenRestore();
    shownValid_ = false;
    shownShape_ = -1;
    nc->clearok(*nc->curscr, TRUE);
    paint();
}

void TerminalDevice::take(const Console& console) {
    for (int row = 1; row <= kScreenRows; ++row) {
        for (int column = 1; column <= kScreenColumns; ++column) {
            wanted_.cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)] =
                console.cell(column, row);
        }
    }
    wanted_.cursorX = console.screenCursorX();
    wanted_.cursorY = console.screenCursorY();
    wanted_.shape = console.cursorShape();
}

void TerminalDevice::present(const Console& console) {
    lastConsole_ = &console;
    take(console);
    if (running() && !suspended_) paint();
}

// ncurses learns of a new size through SIGWINCH; asking the terminal directly
// also covers a resize whose signal went to a read that had already returned.
void TerminalDevice::followTerminalSize() {
    struct winsize size {};
    if (::ioctl(options_.outputFd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return;
    if (size.ws_row == *nc->LINES && size.ws_col == *nc->COLS) return;
    nc->resizeterm(size.ws_row, size.ws_col);
    shownValid_ = false;
    nc->clearok(*nc->curscr, TRUE);
    paint();
}

bool TerminalDevice::tooSmall() const { return *nc->LINES < kScreenRows || *nc->COLS < kScreenColumns; }

void TerminalDevice::paintTooSmall() {
    nc->curs_set(1);
    shownShape_ = -1;
    nc->wattrset(*nc->stdscr, A_NORMAL);
    nc->werase(*nc->stdscr);
    std::string line = "Brindlewicket needs 80 x 25 or more; this is " + std::to_string(*nc->COLS) +
                       " x " + std::to_string(*nc->LINES) + ".";
    if (static_cast<int>(line.size()) > *nc->COLS) line.resize(static_cast<std::size_t>(*nc->COLS > 0 ? *nc->COLS : 0));
    nc->wmove(*nc->stdscr, 0, 0);
    nc->waddnstr(*nc->stdscr, line.c_str(), static_cast<int>(line.size()));
    std::string way = "Make the window larger, or press Esc or Q to end.";
    if (static_cast<int>(way.size()) > *nc->COLS) way.resize(static_cast<std::size_t>(*nc->COLS > 0 ? *nc->COLS : 0));
    if (*nc->LINES > 1) {
        nc->wmove(*nc->stdscr, 1, 0);
        nc->waddnstr(*nc->stdscr, way.c_str(), static_cast<int>(way.size()));
    }
    nc->leaveok(*nc->stdscr, FALSE);
    nc->wmove(*nc->stdscr, 0, 0);
    nc->wnoutrefresh(*nc->stdscr);
    nc->doupdate();
    showingTooSmall_ = true;
    shownValid_ = false;
}

// Without colours only the roles can be shown: the operator's plain colours
// (and the PC's light grey on black) as normal text, any other background
// (the bar, popups, the help box) reverse, another foreground on the plain
// background (tagged rows, the title) bold.
unsigned TerminalDevice::monochromeAttributes(std::uint8_t attribute) const {
    const int colours = attribute & 0x7F;
    if (colours == kPcPlainText || colours == (plainAttribute_ & 0x7F)) return static_cast<unsigned>(A_NORMAL);
    if ((colours >> 4) != ((plainAttribute_ >> 4) & 0x07)) return static_cast<unsigned>(A_REVERSE);
    return static_cast<unsigned>(A_BOLD);
}

void TerminalDevice::putCell(int row, int column, const Cell& cell) {
    const int fg = cell.attribute & 0x0F;
    const int bg = (cell.attribute >> 4) & 0x07;
    attr_t attributes = A_NORMAL;
    short pair = 0;
    switch (colours_) {
        case Colours::Sixteen:
            pair = static_cast<short>(1 + bg * 16 + fg);
            break;
        case Colours::Eight: {
            const int index = bg * 8 + (fg & 7);
            pair = static_cast<short>(index == 7 ? 0 : index == 0 ? 7 : index);
            if (fg & 8) attributes |= A_BOLD;
            break;
        }
        case Colours::None:
            attributes |= static_cast<attr_t>(monochromeAttributes(cell.attribute));
            break;
    }
    if (cell.attribute & 0x80) attributes |= A_BLINK;

    cchar_t shown;
    const wchar_t text[2] = {shownGlyphs_[cell.ch], 0};
    nc->setcchar(&shown, text, attributes, pair, nullptr);
    // The bottom right cell of a terminal of exactly 80 x 25 cannot be written
    // without the cursor wrapping; ncurses places it with insert mode.
    if (row == *nc->LINES - 1 && column == *nc->COLS - 1) {
        nc->wmove(*nc->stdscr, row, column);
        nc->wins_wch(*nc->stdscr, &shown);
    } else {
        nc->wmove(*nc->stdscr, row, column);
        nc->wadd_wch(*nc->stdscr, &shown);
    }
}

void TerminalDevice::paint() {
    if (lost_) return;  // nothing reaches a terminal that is gone
    if (tooSmall()) {
        paintTooSmall();
        return;
    }
    if (showingTooSmall_) {
        nc->werase(*nc->stdscr);
        nc->clearok(*nc->curscr, TRUE);
        showingTooSmall_ = false;
        shownValid_ = false;
    }
    for (int row = 0; row < kScreenRows; ++row) {
        const auto& wantedRow = wanted_.cells[static_cast<std::size_t>(row)];
        const auto& shownRow = shown_.cells[static_cast<std::size_t>(row)];
        for (int column = 0; column < kScreenColumns; ++column) {
            const Cell& cell = wantedRow[static_cast<std::size_t>(column)];
            if (shownValid_ && cell == shownRow[static_cast<std::size_t>(column)]) continue;
            putCell(row, column, cell);
        }
    }
    shown_ = wanted_;
    shownValid_ = true;

    const int shape = wanted_.shape == CursorShape::None ? 0 : wanted_.shape == CursorShape::Block ? 2 : 1;
    const bool newShape = shape != shownShape_;
    if (newShape) {
        nc->curs_set(shape);
        shownShape_ = shape;
    }
    if (shape == 0) {
        // A hidden cursor stays wherever the last change left it: nothing is sent for it.
        nc->leaveok(*nc->stdscr, TRUE);
    } else {
        nc->leaveok(*nc->stdscr, FALSE);
        nc->wmove(*nc->stdscr, wanted_.cursorY - 1, wanted_.cursorX - 1);
    }
    nc->wnoutrefresh(*nc->stdscr);
    nc->doupdate();
    // Where the terminal can set the cursor's form, make it the PC's: a steady
    // block, or the underline of the normal cursor. ncurses has sent all its
    // output by now, so this goes straight to the terminal.
    if (const char* form = capability("Ss"); newShape && form != nullptr && shape != 0) {
        writeAll(options_.outputFd, nc->tiparm(form, shape == 2 ? 2 : 4));
    }
}

// A hang-up or termination noted by the signal handlers, Ctrl-C, or a
// terminal that is gone ends the read with an Interruption.
void TerminalDevice::throwIfInterrupted() {
    if (lost_) throw Interruption::terminalLost();
    if (const int signal = takeNotedSignal()) throw Interruption::bySignal(signal);
}

// Waits for the terminal's next byte (or the decoder's deadline, or a noted
// signal). Returns the byte, or -1 when the wait ended without one.
int TerminalDevice::waitForByte(int waitMs) {
    struct pollfd watched[2] = {{options_.inputFd, POLLIN, 0}, {noticeDescriptor(), POLLIN, 0}};
    const nfds_t count = watched[1].fd >= 0 ? 2 : 1;
    const int ready = ::poll(watched, count, waitMs);
    if (ready <= 0) return -1;  // timed out, or a signal broke the wait
    if (count == 2 && (watched[1].revents & POLLIN)) return -1;
    if (watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
        // The far end has closed (the terminal window, the ssh connection).
        lost_ = true;
        return -1;
    }
    if (!(watched[0].revents & POLLIN)) return -1;
    return takeByte();
}

// The byte the terminal has ready, or -1.
int TerminalDevice::takeByte() {
    nc->wtimeout(*nc->stdscr, 0);
    const int ch = nc->wgetch(*nc->stdscr);
    if (ch == KEY_RESIZE) {
        shownValid_ = false;
        nc->clearok(*nc->curscr, TRUE);
        paint();
        return -1;
    }
    if (ch == ERR) {
        // Readable, yet nothing to read, time after time: a terminal whose
        // hang-up was reported as an end of input.
        if (errno != EINTR && ++emptyReads_ >= kEmptyReadsOfALostTerminal) lost_ = true;
        return -1;
    }
    emptyReads_ = 0;
    return ch >= 0 && ch <= 0xFF ? ch : -1;
}

int TerminalDevice::readKey() {
    if (!running()) throw std::logic_error("the terminal has not been started");
    if (suspended_) resume();
    if (pendingScan_) {
        const int scanCode = *pendingScan_;
        pendingScan_.reset();
        return scanCode;
    }
    for (;;) {
        throwIfInterrupted();
        followTerminalSize();
        if (decoder_.hasKey()) {
            // The decoder hands out an extended key's two halves together:
            // both are kept or dropped as one, and a scan code is never
            // taken for the ordinary key of the same number.
            const int key = decoder_.takeKey();
            const bool extended = key == kExtendedPrefix;
            const int scanCode = extended ? decoder_.takeKey() : 0;
            if (showingTooSmall_) {
                // The operator cannot see what a key would do; only the
                // ways out are taken, and they end the run as Ctrl-C does.
                if (!extended && (key == key::Esc || key == 'q' || key == 'Q' || key == key::CtrlC))
                    throw Interruption::bySignal(SIGINT);
                continue;
            }
            // Ctrl-C interrupts as it would in cooked mode; the screens decide what that ends.
            if (!extended && key == key::CtrlC) throw Interruption::bySignal(SIGINT);
            if (extended) pendingScan_ = scanCode;
            return key;
        }
        int waitMs = -1;
        if (const auto deadline = decoder_.deadline()) {
            const std::int64_t left = *deadline - nowMs();
            waitMs = left > 0 ? static_cast<int>(left) : 0;
        }
        // While the terminal is too small, look at its size now and then as
        // well: a resize signal can be missed when it comes between two reads.
        if (showingTooSmall_ && (waitMs < 0 || waitMs > 250)) waitMs = 250;
        const int byte = waitForByte(waitMs);
        if (byte >= 0) {
            decoder_.feed(static_cast<unsigned char>(byte), nowMs());
        } else {
            decoder_.expire(nowMs());
        }
    }
}

int TerminalDevice::keyboardDescriptor() const {
    return running() && !suspended_ && !lost_ ? options_.inputFd : -1;
}

void TerminalDevice::lookAtKeyboard() {
    // A program that has the terminal meanwhile gets its own keys.
    if (!running() || suspended_ || lost_) return;
    for (;;) {
        struct pollfd watched {options_.inputFd, POLLIN, 0};
        if (::poll(&watched, 1, 0) <= 0) return;
        if (watched.revents & (POLLHUP | POLLERR | POLLNVAL)) {
            lost_ = true;  // the next key read tells it
            return;
        }
        if (!(watched.revents & POLLIN)) return;
        const int byte = takeByte();
        if (byte < 0) return;
        // Ctrl-C, as in cooked mode; it never stands inside another key's bytes.
        if (byte == key::CtrlC) {
            noteInterrupt();
        } else {
            decoder_.feed(static_cast<unsigned char>(byte), nowMs());
        }
    }
}

void TerminalDevice::beep() {
    if (running() && !suspended_) nc->beep();
}

}  // namespace bw::platform
