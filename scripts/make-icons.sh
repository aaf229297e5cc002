#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws the PNG icons beside res/audelo.svg at the sizes desktops look for in the hicolor theme.
# Run after a change of the SVG; the PNGs are kept in the repository.
set -euo pipefail
cd "$(dirname "$0")/.."
for size in 16 32 48 64 128 256; do
  mkdir -p "res/icons/${size}x${size}"
  rsvg-convert -w "$size" -h "$size" res/audelo.svg -o "res/icons/${size}x${size}/audelo.png"
done
