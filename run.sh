#!/usr/bin/env bash
# Builds VEK (Release) into build/ and starts the workbench on its demo data.
set -euo pipefail
cd "$(dirname "$0")"

tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build

if [ ! -x build/bin/vek ]; then
  echo "The workbench is not built yet; the libraries and vekxml are in build/." >&2
  exit 0
fi
# Qt WebEngine's sandbox cannot start as root.
if [ "$(id -u)" -eq 0 ]; then
  export QTWEBENGINE_DISABLE_SANDBOX=1
fi
cd build/bin
exec ./vek "$@"
