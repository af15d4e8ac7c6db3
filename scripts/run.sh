#!/usr/bin/env bash
# Builds Vantrel and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release -j "$(nproc)"

if [ ! -x build/release/bin/vantrel ]; then
    echo "The serial library and the platform layer are built; the program vantrel is not there yet."
    exit 0
fi
exec build/release/bin/vantrel
