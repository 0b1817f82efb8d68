#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer test build and the optimised
# test build, and runs every test in both.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/ensure-packages.sh g++ cmake pkg-config libncurses-dev libgtest-dev googletest libbenchmark-dev \
  tmux zip unzip arj lhasa libjpeg-turbo-progs strace libarchive-dev p7zip-full faketime \
  gcab jlha-utils clang lintian

# --- The machine's lha alternative ---------------------------------------
# jlha-utils shares the lha alternative with lhasa; the archiver tests mean
# lhasa's lha. The alternative is put back as it was found when the script
# ends, however it ends, so the machine keeps the lha its owner chose.
lha_was=""
lha_mode=""
if [ "$(id -u)" -eq 0 ] && [ -x /usr/bin/lhasa ] && command -v update-alternatives >/dev/null 2>&1; then
  lha_was=$(readlink -f /etc/alternatives/lha 2>/dev/null || true)
  lha_mode=$(update-alternatives --query lha 2>/dev/null | sed -n 's/^Status: //p')
  restore_lha() {
    if [ "$lha_mode" = auto ]; then
      update-alternatives --quiet --auto lha || true
    elif [ -n "$lha_was" ]; then
      update-alternatives --quiet --set lha "$lha_was" || true
    fi
  }
  trap restore_lha EXIT
  update-alternatives --quiet --set lha /usr/bin/lhasa || true
fi
# --------------------------------------------------------------------------

jobs=$(nproc)
cmake -S . -B build-test -DBW_TESTS=ON -DBW_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
cmake --build build-test -j"$jobs"
ctest --test-dir build-test --output-on-failure -j"$jobs"

# The optimised build sees warnings the debug build does not; its tests are quick.
cmake -S . -B build-rel -DBW_TESTS=ON -DCMAKE_BUILD_TYPE=Release
cmake --build build-rel -j"$jobs"
ctest --test-dir build-rel --output-on-failure -j"$jobs"

# --- The sanitizer build optimised, the fuzz targets, the package ---------
# The sanitizers with optimisation see what neither build above sees (GCC's
# flow warnings at -O2 on sanitized code); every build must build.
cmake -S . -B build-test-opt -DBW_TESTS=ON -DBW_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-test-opt -j"$jobs"
ctest --test-dir build-test-opt --output-on-failure -j"$jobs"
# Each libFuzzer target (clang) a few seconds on its seed corpus.
scripts/fuzz.sh 5
# The Debian package, judged by lintian: no error.
scripts/check-package.sh build-rel
# --------------------------------------------------------------------------

# The threads that load (and check) areas ahead, and the resolver they share,
# checked for data races: their unit tests and the threaded runs of the real
# binary, FileList's and Check's.
cmake -S . -B build-tsan -DBW_TESTS=ON -DBW_THREAD_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-tsan -j"$jobs" --target brindlewicket helpfile unit_batch unit_platform e2e_tests
export TSAN_OPTIONS="halt_on_error=1 exitcode=66 suppressions=$PWD/scripts/tsan.supp"
build-tsan/unit_batch --gtest_filter='LoadsAhead*:DuplicateFinder*'
build-tsan/unit_platform --gtest_filter='PathResolver*:DataSyncAhead*:AtomicFile.ALargeFileSyncedAhead*'
# (Not the tests that count the threads started: the sanitizer starts one of its own.)
build-tsan/e2e_tests --gtest_filter='LoadsAhead.*:CheckThreads.*:-LoadsAhead.ThreadsStartOnlyWhereTheyPay:CheckThreads.ABigBbsIsCheckedOnThreadsAndThreads1OnOne'
unset TSAN_OPTIONS
