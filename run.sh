#!/usr/bin/env bash
# Installs what is missing, builds the workbench into build/ (the build type
# test.sh uses, so the two share one build) and
# starts it from the staged program directory build/bin/ on its demo data.
set -euo pipefail
cd "$(dirname "$0")"

tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEK_GUI=ON
# Every executable the README places in build/bin; vek brings the staging of
# its program directory with it.
cmake --build build --target vek vekxml vekcorpus

# Qt WebEngine's sandbox cannot start as root.
if [ "$(id -u)" -eq 0 ]; then
  export QTWEBENGINE_DISABLE_SANDBOX=1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: set DISPLAY (X11) or WAYLAND_DISPLAY to start the workbench." >&2
  exit 1
fi
cd build/bin
exec ./vek "$@"
