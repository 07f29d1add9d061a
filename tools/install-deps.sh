#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running VEK need,
# and only those that are missing. Uses sudo when not run as root.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libpugixml-dev  # a peer of bench_parse only, never linked into the program
  qt6-base-dev qt6-svg-dev qt6-webengine-dev libqt6webenginecore6-bin
  libgl-dev
  clang-format
  desktop-file-utils appstream shared-mime-info dpkg-dev
)
# Extra packages a caller asks for (the benchmark peers, clang for fuzzing).
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
