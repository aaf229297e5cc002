#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that every source file of the repository starts with its licence line: C++ sources and
# headers, CMake files, shell scripts and manual pages. The line comes first, or second after a
# "#!" line.
set -euo pipefail
cd "$(dirname "$0")/.."

missing=0
while IFS= read -r -d '' file; do
    head=$(head -n 2 "$file")
    first=${head%%$'\n'*}
    [[ "$first" == '#!'* ]] && first=${head#*$'\n'}
    if [[ "$first" != *"SPDX-License-Identifier: GPL-3.0-or-later" ]]; then
        echo "no SPDX-License-Identifier line at the top of $file"
        missing=1
    fi
done < <(find . \( -path ./build -o -path ./.git \) -prune -o -type f \
    \( -name '*.cpp' -o -name '*.h' -o -name CMakeLists.txt -o -name '*.cmake' -o -name '*.sh' \
    -o -path ./.ci/run -o -path './res/man/*.1' \) -print0)
exit "$missing"
