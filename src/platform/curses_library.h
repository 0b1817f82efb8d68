#pragma once
// The terminal library (ncursesw), reached through a table of its entry
// points that is filled when the first terminal starts: only a run that
// draws a screen loads it. The lists below are every function and variable
// the terminal device uses; tools/library_probe links them the ordinary way
// so that the package's dependencies are computed from the same lists.
#include <string>

// Functions only: the macros that would name them behind a call's back go.
#define NCURSES_NOMACROS 1
#include <curses.h>

#include "platform/result.h"

// term.h names every capability as a macro; only the functions are wanted here.
extern "C" {
char* tigetstr(const char*);
char* tiparm(const char*, ...);
}

#define BW_CURSES_FUNCTIONS(X)                                                                               \
    X(newterm) X(set_term) X(delscreen) X(endwin) X(doupdate) X(raw) X(noecho) X(nonl) X(intrflush) X(keypad) \
    X(meta) X(idlok) X(scrollok) X(leaveok) X(clearok) X(has_colors) X(start_color) X(init_pair)            \
    X(assume_default_colors) X(curs_set) X(resizeterm) X(wattrset) X(werase) X(wmove) X(waddnstr)            \
    X(wadd_wch) X(wins_wch) X(wnoutrefresh) X(getcchar) X(setcchar) X(wtimeout) X(wgetch) X(beep)            \
    X(tigetstr) X(tiparm)
#define BW_CURSES_VARIABLES(X) X(stdscr) X(curscr) X(COLORS) X(COLOR_PAIRS) X(LINES) X(COLS) X(_nc_wacs)

namespace bw::platform {

struct CursesLibrary {
#define BW_CURSES_ENTRY(name) decltype(&::name) name = nullptr;
    BW_CURSES_FUNCTIONS(BW_CURSES_ENTRY)
    BW_CURSES_VARIABLES(BW_CURSES_ENTRY)
#undef BW_CURSES_ENTRY
};

// The library's entry points, loaded once per process, or why it cannot be
// loaded.
const Result<CursesLibrary>& cursesLibrary();

}  // namespace bw::platform
