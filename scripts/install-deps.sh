#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs from Debian's archive what Audelo needs: to build and run the trainer, or, with
# --tests, also to run every test. Idempotent and quiet when all is already there.
#
# The test tools (a PulseAudio server, Xvfb, sox, ffmpeg, pdftotext, clang's sanitizers and the
# symbolizer their reports need) are left out of a plain build so that a desktop whose sound runs
# through another server is not given a second.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-tools-dev qt6-l10n-tools libqt6svg6 libx11-dev portaudio19-dev libasound2-dev
  libasound2-plugins
  qt6-charts-dev libqt6opengl6-dev libsqlite3-dev
  libfluidsynth-dev libglib2.0-dev fluid-soundfont-gm libebur128-dev librtmidi-dev libsndfile1-dev
  libaubio-dev
  fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
)
if [[ "${1:-}" == "--tests" ]]; then
  packages+=(
    clang libclang-rt-14-dev llvm clang-format
    jackd2 pulseaudio pulseaudio-utils xvfb xdotool x11-utils sox ffmpeg sqlite3
    dpkg-dev file lintian appstream desktop-file-utils debootstrap
    librsvg2-bin poppler-utils
  )
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
