#!/bin/sh
# The whole test suite runs with TMPDIR at a folder of its own, so that what a test leaves in the
# temporary folder shows instead of piling up there. "setup" makes that folder (open to every
# user like /tmp: some tests drop to an ordinary user) and a private runtime folder beside it;
# "check" lists what the tests left, removes both and fails when anything was left.
# Usage: temporary_folder.sh setup|check <folder>
set -eu
folder="$2"
case "$1" in
setup)
  rm -rf "$folder"
  mkdir -p "$folder/tmp" "$folder/runtime"
  chmod 1777 "$folder/tmp"
  chmod 700 "$folder/runtime"
  ;;
check)
  left=$(find "$folder/tmp" -mindepth 1 2>&1 || true)
  rm -rf "$folder"
  if [ -n "$left" ]; then
    echo "The tests left this in their temporary folder:"
    echo "$left"
    exit 1
  fi
  ;;
esac
