#!/bin/sh
# FileList and Check of two builds side by side: for every shape of the
# sweep, the shapes benchmark of the build before and of the build after,
# taken in turn (before, after, before, after) on the same synthetic BBS, so
# that both see the same machine. The "after" lines carry the floors on as
# many threads; the "before" lines give the earlier FileList beside the
# same one-thread floor. Then start-up and the check benchmark of both, in
# turn.
#
#   bench/compare.sh BEFORE_BUILD AFTER_BUILD [pairs=5] [rounds=2]
#
# The BBSes are kept in $BW_SWEEP_DIR (default /tmp/bw-sweep), as sweep.sh
# keeps them.
# BW_SHAPES_WITHOUT_CHECK=1 leaves Check out of the builds that know it.
set -eu
before=$1
after=$2
pairs=${3:-5}
rounds=${4:-2}
data=${BW_SWEEP_DIR:-/tmp/bw-sweep}
mkdir -p "$data"
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
for shape in 150x1000 1000x100 3000x100 20x2048 2000x50 10000x20; do
    areas=${shape%x*}
    files=${shape#*x}
    for layout in lower dos; do
        round=0
        while [ "$round" -lt "$rounds" ]; do
            echo "== $shape $layout, round $((round + 1)): before"
            "$before/bench_shapes" "$areas" "$files" "$layout" "$pairs" "$data/$shape-$layout"
            echo "== $shape $layout, round $((round + 1)): after"
            "$after/bench_shapes" "$areas" "$files" "$layout" "$pairs" "$data/$shape-$layout"
            round=$((round + 1))
        done
    done
done
echo "== start-up: before, after"
"$after/bench_startup" 41 "$before/brindlewicket" "$after/startup_floor"
"$after/bench_startup" 41 "$after/brindlewicket" "$after/startup_floor"
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
