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

# 1. The demo command, in an 80x25 terminal.
tmux -S "$socket" new-session -d -x 80 -y 25 -s demo "scripts/demo.sh; echo \$? > '$work/demo.rc'; sleep 600" \
  || fail "tmux could not start"
screen() { tmux -S "$socket" capture-pane -p -t demo; }
for _ in $(seq 1 600); do
  screen | grep -q "F1 = Help" && break
  [ -f "$work/demo.rc" ] && { screen >&2; fail "the demo ended before its screen showed"; }
  sleep 1
done
screen | grep -q "F1 = Help" || { screen >&2; fail "the demo's screen never showed"; }
tmux -S "$socket" send-keys -t demo Escape
sleep 1
tmux -S "$socket" send-keys -t demo Enter
for _ in $(seq 1 30); do [ -f "$work/demo.rc" ] && break; sleep 1; done
[ -f "$work/demo.rc" ] || { screen >&2; fail "Esc and Enter did not end the demo"; }
[ "$(cat "$work/demo.rc")" = 0 ] || { screen >&2; fail "the demo ended with exit code $(cat "$work/demo.rc")"; }

# 2. The install, into a prefix of our own.
prefix="$work/prefix"
cmake --install build --prefix "$prefix" > "$work/install.log" || fail "cmake --install failed"
for installed in bin/brindlewicket share/brindlewicket/BRINDLEW.HLP share/brindlewicket/BRINDLEW.CFG \
                 share/man/man1/brindlewicket.1 share/doc/brindlewicket/README.md share/doc/brindlewicket/CHANGELOG.md; do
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
tmux -S "$socket" new-session -d -x 80 -y 25 -s installed "'$prefix/bin/brindlewicket'; echo \$? > '$work/installed.rc'; sleep 600"
for _ in $(seq 1 30); do
  tmux -S "$socket" capture-pane -p -t installed | grep -q "F1 = Help" && break
  sleep 0.5
done
tmux -S "$socket" send-keys -t installed F1
sleep 1
tmux -S "$socket" capture-pane -p -t installed | grep -q "Area selector" \
  || { tmux -S "$socket" capture-pane -p -t installed >&2; fail "F1 found no help in the installed share directory"; }
tmux -S "$socket" send-keys -t installed Escape
sleep 0.5
tmux -S "$socket" send-keys -t installed Escape
sleep 0.5
tmux -S "$socket" send-keys -t installed Enter
for _ in $(seq 1 30); do [ -f "$work/installed.rc" ] && break; sleep 0.5; done
[ "$(cat "$work/installed.rc" 2>/dev/null)" = 0 ] || fail "the installed program did not end with exit code 0"
echo "newcomer check: passed"
