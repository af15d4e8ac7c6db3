#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: a normal build, a build with
# AddressSanitizer + UndefinedBehaviorSanitizer, and the threaded serial and simulator suites
# under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

build() {
    local dir=$1 sanitizer=$2
    shift 2
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTREL_SANITIZER="$sanitizer"
    cmake --build "$dir" -j "$jobs" "$@"
}

status=0

build build/release none
ctest --test-dir build/release --output-on-failure -j "$jobs" --timeout 300 || status=1

build build/asan address
# LeakSanitizer checks every test process at its end; the suppressions name only what the
# toolkit and the libraries under it keep for the life of the process.
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp" \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build/asan --output-on-failure -j "$jobs" --timeout 600 || status=1

# Only the threaded suites (label tsan) run under ThreadSanitizer, so only they are built there.
build build/tsan thread --target tsan_suites
TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/tests/tsan.supp" \
    ctest --test-dir build/tsan --output-on-failure -j "$jobs" --timeout 600 -L '^tsan$' || status=1

exit $status
