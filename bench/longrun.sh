#!/usr/bin/env bash
# Runs the program for a long time as a user leaves it overnight, and reports what it cost: frames
# handled and dropped, the capture worker's CPU time per frame, and the process's resident memory
# at start and end. The camera is a 1920 x 1080, 30 fps test picture with a moving white ball;
# the analysis is on and a sample is taken every second, on a virtual X server.
#
# Usage: bench/longrun.sh [seconds]     (default: LONGRUN_SECONDS, else 3600)
# The program is ORVELLA_BINARY, else build/orvella. Exits 1 when a frame was dropped or memory
# grew by more than the chart's points (16 bytes a sample, kept twice) plus 5 %.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-${LONGRUN_SECONDS:-3600}}"
binary="${ORVELLA_BINARY:-$root/build/orvella}"
[ -x "$binary" ] || { echo "no program at $binary (build it, or set ORVELLA_BINARY)" >&2; exit 2; }
stats="$(mktemp --suffix=.orvella-stats)"
trap 'rm -f "$stats"' EXIT

export ORVELLA_CAMERA="${ORVELLA_CAMERA:-videotestsrc is-live=true pattern=ball \
! video/x-raw,width=1920,height=1080,framerate=30/1}"
xvfb-run -a -s "-screen 0 1280x1024x24" \
  python3 "$root/tests/app/window_driver.py" longrun "$binary" "$seconds" "$stats"
