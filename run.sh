#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it. Arguments and environment pass
# through, so ORVELLA_CAMERA='videotestsrc pattern=ball is-live=true' ./run.sh runs without a camera.
set -euo pipefail
ORVELLA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$ORVELLA_ROOT/scripts/common.sh"

orvella_install_missing "${ORVELLA_PACKAGES[@]}"
orvella_build "$ORVELLA_ROOT/build-release" -DCMAKE_BUILD_TYPE=Release -DORVELLA_TESTS=OFF
exec "$ORVELLA_ROOT/build-release/orvella" "$@"
