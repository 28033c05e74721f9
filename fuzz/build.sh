#!/usr/bin/env bash
# Builds the data file fuzzer with clang, libFuzzer and the address and undefined-behaviour
# sanitizers, through the CMake build (option ORVELLA_FUZZ) in its own folder, after installing
# what is missing. With --check it then runs every input of the corpus once, as CI does.
# Usage: fuzz/build.sh [--check]
#   then build-fuzz/fuzz/fuzz_data_file -max_total_time=600 fuzz/corpus   to fuzz for ten minutes
set -euo pipefail
ORVELLA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ORVELLA_ROOT/scripts/common.sh"

orvella_install_missing "${ORVELLA_PACKAGES[@]}" "${ORVELLA_FUZZ_PACKAGES[@]}"

dir="$ORVELLA_ROOT/build-fuzz"
CC=clang CXX=clang++ cmake -S "$ORVELLA_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DORVELLA_TESTS=OFF -DORVELLA_FUZZ=ON -DORVELLA_SANITIZE=address,undefined >/dev/null
cmake --build "$dir" --target fuzz_data_file
echo "built $dir/fuzz/fuzz_data_file"

if [ "${1:-}" = --check ]; then
  # -runs=0: the corpus's inputs once each and no new ones.
  "$dir/fuzz/fuzz_data_file" -runs=0 "$ORVELLA_ROOT/fuzz/corpus"
fi
