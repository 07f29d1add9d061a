#!/usr/bin/env bash
# Builds VEK into build/ and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")"

tools/install-deps.sh

werror=OFF
[ -n "${CI:-}" ] && werror=ON

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEK_WERROR=$werror
cmake --build build
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)"
