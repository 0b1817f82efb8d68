#!/usr/bin/env bash
# Builds the program and starts the interactive manager on a fresh demo BBS in ./demo.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/ensure-packages.sh g++ cmake pkg-config libncurses-dev libarchive-dev zip unzip arj lhasa jlha-utils \
  libjpeg-turbo-progs

cmake -S . -B build
cmake --build build -j"$(nproc)"
build/bw-make-demo demo build/BRINDLEW.HLP
cd demo/run
exec ../../build/brindlewicket
