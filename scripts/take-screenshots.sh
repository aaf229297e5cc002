#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws every window of the trainer in English and Portuguese into docs/screenshots/, on a private
# X server (Xvfb) so that the desktop's own is never touched. Needs a build of the tests
# (build/default by default) and Xvfb.
#
#     scripts/take-screenshots.sh [BUILD_DIR]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/default}
program=$build/tests/training/audelo_screenshots
[[ -x $program ]] || { echo "take-screenshots: build $program first" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "take-screenshots: Xvfb is missing (apt-get install xvfb)" >&2; exit 1; }

runtime=$(mktemp -d)
xvfb_pid=
cleanup() {
  if [[ -n $xvfb_pid ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$runtime"
}
trap cleanup EXIT
chmod 700 "$runtime"

# Xvfb writes its display number to the descriptor it is given once it is ready.
Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp 3>"$runtime/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do
  [[ -s $runtime/display ]] && break
  sleep 0.1
done
display=$(tr -d '\n' <"$runtime/display")
[[ -n $display ]] || { echo "take-screenshots: Xvfb did not start" >&2; exit 1; }

DISPLAY=":$display" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$runtime" \
  "$program" "$root/docs/screenshots"
echo "Screenshots written to $root/docs/screenshots"
