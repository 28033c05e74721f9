#!/usr/bin/env bash
# Installs what is missing, builds the program with its tests and runs every test. Exits non-zero
# on any failure. ORVELLA_SANITIZE=address,undefined (or thread) builds and tests that variant in
# its own folder.
set -euo pipefail
ORVELLA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$ORVELLA_ROOT/scripts/common.sh"

orvella_install_missing "${ORVELLA_PACKAGES[@]}" "${ORVELLA_TEST_PACKAGES[@]}"

sanitize="${ORVELLA_SANITIZE:-}"
dir="$ORVELLA_ROOT/build"
[ -n "$sanitize" ] && dir="$ORVELLA_ROOT/build-${sanitize//,/-}"
orvella_build "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVELLA_TESTS=ON -DORVELLA_SANITIZE="$sanitize"

export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$ORVELLA_ROOT/scripts/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export TSAN_OPTIONS="${TSAN_OPTIONS:-suppressions=$ORVELLA_ROOT/scripts/tsan.supp:halt_on_error=1}"
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
