#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Audelo and its recording set, points the user's settings at the set when the user has
# no settings file yet (an existing one is never touched), and launches the trainer. Installs
# what it needs first.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target audelo audelo-sounds

sounds="$PWD/build/default/sounds/piano"
config_home="${XDG_CONFIG_HOME:-}"
[[ "$config_home" == /* ]] || config_home="$HOME/.config"
settings="$config_home/Corvane/Audelo.conf"
if [[ ! -e "$settings" ]]; then
    mkdir -p "$(dirname "$settings")"
    # Quoted for the settings reader: backslashes and quotes escaped, ";" and "," kept.
    value="${sounds//\\/\\\\}"
    value="${value//\"/\\\"}"
    # noclobber: a file that appeared meanwhile is left as it is.
    if (set -o noclobber; printf '[Settings]\nPath="%s"\n' "$value" >"$settings") 2>/dev/null; then
        echo "Settings written to $settings (recordings in $sounds)"
    fi
fi

exec build/default/app/audelo
