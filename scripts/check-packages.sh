#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian packages from a finished build and checks them as a distribution would:
# lintian on every .deb cpack makes, and on what they install appstreamcli validate for the
# AppStream metainfo and desktop-file-validate for the desktop entry (any error or warning
# fails); each package's Depends, Recommends and Suggests; then installs the trainer's package
# with audelo-data into a fresh minimal Debian 12 root and runs `audelo --version` there.
#
# The minimal root is made with debootstrap from this machine's Debian archive and kept in
# BUILD_DIR/package-check (with the packages apt fetched), so later runs start from a copy.
#
# Usage: check-packages.sh BUILD_DIR
set -euo pipefail

build=$(cd "$1" && pwd)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
scratch=$(mktemp -d)
cache=$build/package-check
root=$cache/root
mounted=()
cleanup() {
    local m
    for m in "${mounted[@]}"; do umount "$m" 2>/dev/null || umount -l "$m"; done
    if [[ -d "$root" ]]; then rm -rf --one-file-system "$root"; fi
    rm -rf "$scratch"
}
trap cleanup EXIT

rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >"$scratch/cpack.log" 2>&1) || {
    cat "$scratch/cpack.log"
    exit 1
}
mapfile -t debs < <(find "$build" -maxdepth 1 -name '*.deb' | sort)
[[ ${#debs[@]} -eq 3 ]] || { echo "cpack made ${#debs[@]} packages, not 3"; exit 1; }
arch=$(dpkg --print-architecture)
trainer=$build/audelo_${version}_$arch.deb
data=$build/audelo-data_${version}_all.deb
maker=$build/audelo-make-sounds_${version}_$arch.deb

failed=0
report() { # TOOL PATTERN OUTPUT: shows the output; fails when a line matches the pattern
    if grep -Eq "$2" "$3"; then
        echo "$1 found problems:"
        failed=1
    fi
    cat "$3"
}
fail() {
    echo "$*"
    failed=1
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

# Relations: the trainer needs neither FluidSynth nor a SoundFont, the set maker both, and the
# recordings nothing at all.
relation() { # DEB FIELD: the field, one relation a line
    dpkg-deb -f "$1" "$2" | tr ',' '\n' | sed 's/^ *//; s/ *$//; /^$/d'
}
expect_relation() { # DEB FIELD PATTERN: some relation of the field matches
    relation "$1" "$2" | grep -Eq "$3" || fail "$(basename "$1"): $2 lacks $3"
}
refuse_relation() { # DEB FIELD PATTERN: no relation of the field matches
    if relation "$1" "$2" | grep -Eq "$3"; then fail "$(basename "$1"): $2 has $3"; fi
}
expect_field() { # DEB FIELD VALUE: the field is exactly VALUE (empty: absent)
    local value
    value=$(dpkg-deb -f "$1" "$2")
    [[ "$value" == "$3" ]] || fail "$(basename "$1"): $2 is '$value', not '$3'"
}
expect_relation "$trainer" Depends "^audelo-data \(= $version\)$"
expect_relation "$trainer" Depends '^libqt6svg6'
expect_relation "$trainer" Depends '^libportaudio2'
expect_relation "$trainer" Depends '^librtmidi'
refuse_relation "$trainer" Depends 'fluid|sf2|soundfont'
expect_field "$trainer" Recommends ''
expect_field "$trainer" Suggests 'libasound2-plugins | pipewire-alsa, audelo-make-sounds'
expect_field "$data" Depends ''
expect_field "$data" Recommends ''
expect_field "$data" Suggests ''
expect_relation "$maker" Depends '^libfluidsynth3'
expect_relation "$maker" Depends '^fluid-soundfont-gm$'
refuse_relation "$maker" Depends '^audelo'
expect_field "$maker" Recommends ''
expect_field "$maker" Suggests audelo
# Each program and its manual page in its package.
contents() { dpkg-deb -c "$1" | awk '{print $6}'; }
for file in ./usr/bin/audelo ./usr/bin/audelo-play ./usr/bin/audelo-record \
    ./usr/share/man/man1/audelo.1.gz; do
    contents "$trainer" | grep -qxF "$file" || fail "audelo lacks $file"
done
for file in ./usr/bin/audelo-make-sounds ./usr/share/man/man1/audelo-make-sounds.1.gz; do
    contents "$maker" | grep -qxF "$file" || fail "audelo-make-sounds lacks $file"
    if contents "$trainer" | grep -qxF "$file"; then fail "audelo holds $file"; fi
done

# A fresh minimal root, as a new user's machine: the trainer and its recordings, with what their
# Depends bring (not their Recommends), must start.
if [[ ! -d "$cache/pristine" ]]; then
    # shellcheck disable=SC2016 # $(REPO_URI) is apt's, not the shell's
    mirror=$(apt-get indextargets --format '$(REPO_URI)' 'Release: bookworm' \
        'Created-By: Packages' | head -n1)
    [[ -n "$mirror" ]] || { echo "no bookworm archive in this machine's apt sources"; exit 1; }
    eval "$(apt-config shell http_proxy Acquire::http::Proxy https_proxy Acquire::https::Proxy)"
    export http_proxy https_proxy
    echo "-- making a minimal Debian 12 root (once; kept in $cache)"
    rm -rf --one-file-system "$cache/pristine.partial"
    mkdir -p "$cache"
    debootstrap --variant=minbase bookworm "$cache/pristine.partial" "$mirror" \
        >"$scratch/debootstrap.log" 2>&1 || { tail -n 30 "$scratch/debootstrap.log"; exit 1; }
    rm -rf "$cache/pristine.partial"/var/lib/apt/lists/*
    mv "$cache/pristine.partial" "$cache/pristine"
fi
rm -rf --one-file-system "$root"
cp -a "$cache/pristine" "$root"
# How this machine reaches its archive: sources, proxy, credentials, certificates.
cp -L /etc/resolv.conf /etc/hosts "$root/etc/"
rm -f "$root/etc/apt/sources.list"
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.{list,sources} /etc/apt/auth.conf \
    /etc/apt/auth.conf.d/* $(grep -lis '^[[:space:]]*acquire' /etc/apt/apt.conf.d/*) \
    /usr/local/share/ca-certificates/*.crt; do
    if [[ -f "$f" ]]; then cp --parents "$f" "$root"; fi
done
mkdir -p "$cache/archives/partial"
mount --bind "$cache/archives" "$root/var/cache/apt/archives"
mounted=("$root/var/cache/apt/archives" "${mounted[@]}")
mount -t proc proc "$root/proc"
mounted=("$root/proc" "${mounted[@]}")
cp "$trainer" "$data" "$root/tmp/"
export DEBIAN_FRONTEND=noninteractive
echo "-- installing $(basename "$trainer") and $(basename "$data") into a fresh minimal root"
installed() { # the number of packages in the root and their installed size in KiB
    chroot "$root" dpkg-query -W -f '${Installed-Size}\n' | awk '{s += $1} END {print NR, s}'
}
read -r packages_before size_before < <(installed)
if ! { chroot "$root" apt-get update -qq &&
    chroot "$root" apt-get install -y -qq --no-install-recommends \
        "/tmp/$(basename "$trainer")" "/tmp/$(basename "$data")"; } >"$scratch/apt.log" 2>&1; then
    tail -n 30 "$scratch/apt.log"
    fail "the trainer's package did not install"
else
    read -r packages_after size_after < <(installed)
    echo "installed: $((packages_after - packages_before)) packages," \
        "$(((size_after - size_before) / 1024)) MiB"
    if chroot "$root" dpkg-query -W -f '${Package}\n' | grep -E 'fluid|soundfont'; then
        fail "the trainer's package brought FluidSynth or a SoundFont"
    fi
    chroot "$root" /usr/bin/audelo --version >"$scratch/version.txt" 2>&1 || true
    [[ "$(cat "$scratch/version.txt")" == "audelo $version" ]] ||
        fail "audelo --version in the fresh root said: $(cat "$scratch/version.txt")"
fi

if [[ $failed -ne 0 ]]; then
    echo "package checks failed"
    exit 1
fi
echo "package checks passed: ${debs[*]##*/}"
