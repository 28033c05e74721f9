#!/usr/bin/env bash
# Starts the program on a fresh X server, waits for its main window, closes it as its close box
# would, and exits with the program's own exit code (124 when it did not end in time).
# Usage: run_and_close.sh <orvella executable> [title of the window to close]
set -u
binary="$1"
title="${2:-Orvella Version 2.0}"
here="$(cd "$(dirname "$0")" && pwd)"
exec xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  env -u QT_QPA_PLATFORM "$1" &
  pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name "^$3\$" | head -n 1)
  if [ -z "$window" ]; then kill $pid; wait $pid; exit 125; fi
  sleep 0.5
  python3 "$2/close_window.py" "$window"
  for _ in $(seq 100); do
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 $pid 2>/dev/null; then kill -9 $pid; exit 124; fi
  wait $pid
' run_and_close "$binary" "$here" "$title"
