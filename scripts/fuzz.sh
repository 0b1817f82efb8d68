#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz and runs each for a
# few seconds (the first argument, 5 by default) on a copy of its seed
# corpus fuzz/corpus/<target>, so the seeds stay as they are. A crash, a
# sanitizer report or a target that does not build fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-5}

CXX=clang++ cmake -S . -B build-fuzz -DBW_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-fuzz -j"$(nproc)"

for source in fuzz/*.cpp; do
  name=$(basename "$source" .cpp)
  corpus=$(mktemp -d)
  if [ -d "fuzz/corpus/$name" ]; then cp -R "fuzz/corpus/$name/." "$corpus/"; fi
  log="build-fuzz/$name.log"
  if ! "build-fuzz/$name" -max_total_time="$seconds" -timeout=10 "$corpus" > "$log" 2>&1; then
    tail -n 40 "$log" >&2
    rm -rf "$corpus"
    echo "fuzz: $name failed (the whole output is in $log)" >&2
    exit 1
  fi
  rm -rf "$corpus"
  echo "fuzz: $name: $(grep -o 'Done [0-9]* runs' "$log" | tail -n 1)"
done
