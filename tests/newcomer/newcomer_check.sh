#!/usr/bin/env bash
# What a newcomer does first, done for real: clone the repository, start the
# README's demo command in a terminal and quit it with Esc and Enter, then
# install into a prefix and run the installed program from a BBS directory
# that holds nothing of ours but the installed sample settings.
# Usage: newcomer_check.sh <source directory>
set -euo pipefail
source_dir=$(cd "$1" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/bw-newcomer-XXXXXX")
socket="$work/tmux.sock"
cleanup() {
  tmux -S "$socket" kill-server >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "newcomer check: $*" >&2; exit 1; }

# The clone holds what is committed, as a newcomer's would.
git clone -q "$source_dir" "$work/clone" || fail "git clone failed"
cd "$work/clone"

# 1. The demo command, in an 80x25 terminal; its exit code is written whole
# (moved into place), so a reader never finds the file empty.
tmux -S "$socket" new-session -d -x 80 -y 25 -s demo "scripts/demo.sh; echo \$? > '$work/demo.rc.tmp'; mv '$work/demo.rc.tmp' '$work/demo.rc'; sleep 600" \
  || fail "tmux could not start"
screen() { tmux -S "$socket" capture-pane -p -t "$1"; }
# Waits until the session's screen shows the text (a fixed string), or its
# program has ended (the file), or a generous deadline for a loaded machine.
# Every key goes only to a screen that is ready for it: an Escape that waits
# in the terminal with the next key behind it would arrive as one Alt key.
wait_for_screen() {
  local session=$1 text=$2 ended=$3 seconds=$4
  for _ in $(seq 1 $((seconds * 4))); do
    screen "$session" | grep -qF -- "$text" && return 0
    [ -f "$ended" ] && break
    sleep 0.25
  done
  screen "$session" | grep -qF -- "$text"
}
wait_until_gone() {
  local session=$1 text=$2 seconds=$3
  for _ in $(seq 1 $((seconds * 4))); do
    screen "$session" | grep -qF -- "$text" || return 0
    sleep 0.25
  done
  ! screen "$session" | grep -qF -- "$text"
}
wait_for_file() {
  for _ in $(seq 1 $(($2 * 4))); do [ -f "$1" ] && return 0; sleep 0.25; done
  [ -f "$1" ]
}
wait_for_screen demo "F1 = Help" "$work/demo.rc" 600 || {
  screen demo >&2
  [ -f "$work/demo.rc" ] && fail "the demo ended before its screen showed"
  fail "the demo's screen never showed"
}
tmux -S "$socket" send-keys -t demo Escape
wait_for_screen demo "Quit Brindlewicket [Y/n]" "$work/demo.rc" 120 || { screen demo >&2; fail "Esc did not ask to quit"; }
tmux -S "$socket" send-keys -t demo Enter
wait_for_file "$work/demo.rc" 120 || { screen demo >&2; fail "Esc and Enter did not end the demo"; }
[ "$(cat "$work/demo.rc")" = 0 ] || { screen demo >&2; fail "the demo ended with exit code $(cat "$work/demo.rc")"; }

# 2. The install, into a prefix of our own.
prefix="$work/prefix"
cmake --install build --prefix "$prefix" > "$work/install.log" || fail "cmake --install failed"
for installed in bin/brindlewicket share/brindlewicket/BRINDLEW.HLP share/brindlewicket/BRINDLEW.CFG \
                 share/man/man1/brindlewicket.1.gz share/doc/brindlewicket/README.md share/doc/brindlewicket/CHANGELOG.md \
                 share/doc/brindlewicket/copyright share/doc/brindlewicket/changelog.gz \
                 share/doc/brindlewicket/examples/brindlewicket-lists.service \
                 share/doc/brindlewicket/examples/brindlewicket-lists.timer; do
  [ -f "$prefix/$installed" ] || fail "the install put no $installed into the prefix"
done
"$prefix/bin/brindlewicket" --version | grep -q "^Brindlewicket version" || fail "--version printed nothing useful"

# 3. A BBS directory with only the installed sample in it: the demo's drive C:.
bbs="$work/bbs"
build/bw-make-demo "$work/board" > /dev/null || fail "the demo maker failed"
mv "$work/board/c" "$bbs"
cp "$prefix/share/brindlewicket/BRINDLEW.CFG" "$bbs/"
cd "$bbs"
"$prefix/bin/brindlewicket" FileList > "$work/filelist.log" || { cat "$work/filelist.log" >&2; fail "FileList from the BBS directory failed"; }
[ -s LISTS/ALLFILES.TXT ] || fail "FileList wrote no all-files list"

# The installed help file serves the interactive manager run from there.
tmux -S "$socket" new-session -d -x 80 -y 25 -s installed "'$prefix/bin/brindlewicket'; echo \$? > '$work/installed.rc.tmp'; mv '$work/installed.rc.tmp' '$work/installed.rc'; sleep 600"
rc="$work/installed.rc"
wait_for_screen installed "F1 = Help" "$rc" 120 || { screen installed >&2; fail "the installed program showed no selector"; }
tmux -S "$socket" send-keys -t installed F1
wait_for_screen installed "Area selector" "$rc" 120 \
  || { screen installed >&2; fail "F1 found no help in the installed share directory"; }
tmux -S "$socket" send-keys -t installed Escape
wait_until_gone installed "Press any key to continue..." 120 || { screen installed >&2; fail "Esc did not leave the help"; }
tmux -S "$socket" send-keys -t installed Escape
wait_for_screen installed "Quit Brindlewicket [Y/n]" "$rc" 120 || { screen installed >&2; fail "Esc did not ask to quit"; }
tmux -S "$socket" send-keys -t installed Enter
wait_for_file "$rc" 120 || { screen installed >&2; fail "Esc and Enter did not end the installed program"; }
[ "$(cat "$rc")" = 0 ] || fail "the installed program did not end with exit code 0"
echo "newcomer check: passed"
