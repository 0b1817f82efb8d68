#!/usr/bin/env bash
# Captures the program's screens from the real binary under tmux (80x25), on
# the demo BBS at a fixed date, and keeps the README's pictures of them
# current.
#   scripts/capture-screens.sh BUILD_DIR            rewrites the pictures in README.md
#   scripts/capture-screens.sh BUILD_DIR --check    fails when README.md's pictures are stale
# BUILD_DIR holds brindlewicket, bw-make-demo and BRINDLEW.HLP.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
mode=${2:-write}
readme="$root/README.md"
command -v faketime >/dev/null || { echo "capture-screens: faketime is not installed (apt-get install faketime)" >&2; exit 1; }
command -v tmux >/dev/null || { echo "capture-screens: tmux is not installed" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/bw-screens-XXXXXX")
socket="$work/tmux.sock"
trap 'tmux -S "$socket" kill-server >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
export FAKETIME_DONT_RESET=1
# faketime preloads its library; a sanitizer build would refuse to start behind it.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
at=(faketime '2026-12-24 12:00:00')
"${at[@]}" "$build/bw-make-demo" "$work/demo" "$build/BRINDLEW.HLP" > /dev/null
run="$work/demo/run"

tmux -S "$socket" new-session -d -x 80 -y 25 -s shot -c "$run" \
  "TERM=xterm-256color faketime '2026-12-24 12:00:00' '$build/brindlewicket'; sleep 600"
pane() { tmux -S "$socket" capture-pane -p -t shot | sed 's/[[:space:]]*$//'; }
# Waits until the screen shows the text and has stopped changing: the
# machine may be busy, so no fixed pause is trusted.
wait_for() {
  local previous="" current
  for _ in $(seq 1 300); do
    current=$(pane)
    if printf '%s' "$current" | grep -qF -- "$1" && [ "$current" = "$previous" ]; then return 0; fi
    previous=$current
    sleep 0.2
  done
  echo "capture-screens: the screen never showed \"$1\"" >&2; pane >&2; exit 1
}
keys() { tmux -S "$socket" send-keys -t shot "$@"; }
shot() { pane > "$work/$1.txt"; }

wait_for "F1 = Help"; shot selector
keys Enter; wait_for "README.TXT"
keys Down Down Down Down; sleep 0.5; wait_for "README.TXT"; shot browser
keys Enter; wait_for "Editing description for README.TXT"; shot editor
keys Escape; wait_for "RULES.TXT"; keys d; wait_for "Delete"; shot popup
keys n; wait_for "RULES.TXT"; keys Escape; wait_for "2 - Utilities"
(cd "$run" && "${at[@]}" "$build/brindlewicket" FileList NoCD) > "$work/commandline.txt" 2>&1 || true

# Each picture sits in README.md between "<!-- screen NAME -->" and "<!-- end screen -->".
python3 - "$readme" "$work" "$mode" <<'PY'
import re, sys, pathlib
readme, work, mode = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]), sys.argv[3]
text = readme.read_text(encoding="utf-8")
def block(name):
    body = (work / f"{name}.txt").read_text(encoding="utf-8").rstrip("\n")
    return f"<!-- screen {name} -->\n```text\n{body}\n```\n<!-- end screen -->"
new = re.sub(r"<!-- screen (\w+) -->.*?<!-- end screen -->", lambda m: block(m.group(1)), text, flags=re.S)
if mode == "--check":
    if new != text:
        import difflib
        sys.stdout.writelines(difflib.unified_diff(text.splitlines(True), new.splitlines(True), "README.md", "captured"))
        print("capture-screens: README.md's screens are stale; run scripts/capture-screens.sh BUILD_DIR", file=sys.stderr)
        sys.exit(1)
else:
    readme.write_text(new, encoding="utf-8")
PY
