#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer test build and the optimised
# test build, and runs every test in both.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/ensure-packages.sh g++ cmake pkg-config libncurses-dev libgtest-dev googletest libbenchmark-dev \
  tmux zip unzip arj lhasa libjpeg-turbo-progs strace libarchive-dev p7zip-full faketime \
  gcab jlha-utils
# jlha-utils shares the lha alternative with lhasa; the archiver tests mean lhasa's lha.
if [ "$(id -u)" -eq 0 ] && [ -x /usr/bin/lhasa ] && command -v update-alternatives >/dev/null 2>&1; then
  update-alternatives --quiet --set lha /usr/bin/lhasa || true
fi

jobs=$(nproc)
cmake -S . -B build-test -DBW_TESTS=ON -DBW_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
cmake --build build-test -j"$jobs"
ctest --test-dir build-test --output-on-failure -j"$jobs"

# The optimised build sees warnings the debug build does not; its tests are quick.
cmake -S . -B build-rel -DBW_TESTS=ON -DCMAKE_BUILD_TYPE=Release
cmake --build build-rel -j"$jobs"
ctest --test-dir build-rel --output-on-failure -j"$jobs"
