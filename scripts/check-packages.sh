#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian packages from a finished build and checks them as a distribution would:
# lintian on every .deb cpack makes, and on what they install appstreamcli validate for the
# AppStream metainfo and desktop-file-validate for the desktop entry. Any error or warning fails.
#
# Usage: check-packages.sh BUILD_DIR
set -euo pipefail

build=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >"$scratch/cpack.log" 2>&1) || {
    cat "$scratch/cpack.log"
    exit 1
}
mapfile -t debs < <(find "$build" -maxdepth 1 -name '*.deb' | sort)
[[ ${#debs[@]} -gt 0 ]] || { echo "cpack made no .deb"; exit 1; }

failed=0
report() { # TOOL PATTERN OUTPUT: shows the output; fails when a line matches the pattern
    if grep -Eq "$2" "$3"; then
        echo "$1 found problems:"
        failed=1
    fi
    cat "$3"
}

for deb in "${debs[@]}"; do
    echo "-- $(basename "$deb")"
    dpkg-deb -x "$deb" "$scratch/root"
    # lintian warns that it runs as root; its tags go to standard output.
    lintian --fail-on error,warning --display-info "$deb" >"$scratch/lintian.txt" 2>/dev/null ||
        failed=1
    report lintian '^[EW]: ' "$scratch/lintian.txt"
done

shopt -s nullglob
metainfo=("$scratch"/root/usr/share/metainfo/*.xml)
desktop=("$scratch"/root/usr/share/applications/*.desktop)
[[ ${#metainfo[@]} -gt 0 && ${#desktop[@]} -gt 0 ]] || {
    echo "no AppStream metainfo or desktop entry in the packages"
    exit 1
}
appstreamcli validate --no-net --pedantic "${metainfo[@]}" >"$scratch/appstream.txt" 2>&1 ||
    failed=1
report appstreamcli '^[EW]: ' "$scratch/appstream.txt"
desktop-file-validate "${desktop[@]}" >"$scratch/desktop.txt" 2>&1 || failed=1
report desktop-file-validate 'error:|warning:' "$scratch/desktop.txt"

if [[ $failed -ne 0 ]]; then
    echo "package checks failed"
    exit 1
fi
echo "package checks passed: ${debs[*]##*/}"
