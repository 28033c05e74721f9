#!/usr/bin/env bash
# Installs what is missing, builds the program with its tests and runs every test. Exits non-zero
# on any failure. ORVELLA_SANITIZE=address,undefined builds and tests that variant in its own
# folder; ORVELLA_SANITIZE=thread builds and runs only the tests of the threaded code.
set -euo pipefail
ORVELLA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$ORVELLA_ROOT/scripts/common.sh"

orvella_install_missing "${ORVELLA_PACKAGES[@]}" "${ORVELLA_TEST_PACKAGES[@]}"

sanitize="${ORVELLA_SANITIZE:-}"
dir="$ORVELLA_ROOT/build"
[ -n "$sanitize" ] && dir="$ORVELLA_ROOT/build-${sanitize//,/-}"
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVELLA_TESTS=ON -DORVELLA_SANITIZE="$sanitize")
ctest_filter=()
if [ "$sanitize" = thread ]; then
  # ThreadSanitizer looks at the code that runs on more than one thread: the capture with its
  # queue and worker, the spot analysis, and the main window's frame handler. Only their runners
  # are built (the build dominates CI time); the runners not built are left out of the run.
  cmake -S "$ORVELLA_ROOT" -B "$dir" -G Ninja "${options[@]}" >/dev/null
  cmake --build "$dir" --target test_video test_tracking test_main_window
  ctest_filter=(-E '_NOT_BUILT$')
else
  orvella_build "$dir" "${options[@]}"
fi

export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$ORVELLA_ROOT/scripts/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export TSAN_OPTIONS="${TSAN_OPTIONS:-suppressions=$ORVELLA_ROOT/scripts/tsan.supp:halt_on_error=1}"
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" "${ctest_filter[@]}"
