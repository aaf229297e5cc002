#!/usr/bin/env bash
# Builds Audelo and launches the trainer. Installs what it needs first.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
if [[ -x build/default/app/audelo ]]; then
    exec build/default/app/audelo
fi
echo "Built. The trainer window is not there yet."
