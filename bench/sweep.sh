#!/bin/sh
# Prints the whole table: every shape in both name layouts, each FileList run
# beside its floor, then the cost per area from 100 to 10,000 areas.
#
#   bench/sweep.sh [build directory=build-rel] [pairs=9]
#
# The synthetic BBSes are kept in $BW_SWEEP_DIR (default /tmp/bw-sweep) so a
# second sweep does not build them again; remove it when done.
set -eu
build=${1:-build-rel}
pairs=${2:-9}
data=${BW_SWEEP_DIR:-/tmp/bw-sweep}
bench="$build/bench_shapes"
if [ ! -x "$bench" ]; then
    echo "no $bench: configure with -DBW_BENCH=ON and build bench_shapes" >&2
    exit 1
fi
mkdir -p "$data"

echo "FileList beside its floors (read every list, stat every listed name, write the lists; on one thread and on"
echo "as many as FileList), Check beside its floor; medians of $pairs interleaved pairs"
for shape in 150x1000 1000x100 3000x100 20x2048 2000x50; do
    areas=${shape%x*}
    files=${shape#*x}
    for layout in lower dos; do
        "$bench" "$areas" "$files" "$layout" "$pairs" "$data/$shape-$layout"
    done
done

echo
echo "Memory with every description as long as a list holds (1535 characters)"
"$bench" 20 2048 long 3 "$data/20x2048-long"

echo
echo "Cost per area as the number of areas grows (20 files each, host names in lower case)"
for areas in 100 1000 10000; do
    "$bench" "$areas" 20 lower "$pairs" "$data/${areas}x20-lower"
done
